/*
 * Spawns a copy of a template under a source object while a control clip plays. The track reads
 * the source's exposed name from the clip, the asset resolves it against the graph's resolver, and
 * the resulting behaviour owns the copy until pause or graph destruction.
 */
#include "engine/timeline/ControlTrack.h"

namespace engine {

namespace {

class ControlBehaviour : public PlayableBehaviour {
public:
    ControlBehaviour(Ref<SceneObject> source, Ref<ObjectTemplate> templ)
        : m_source(std::move(source)), m_template(std::move(templ)) {}

    void OnBehaviourPlay(PlayableGraph& graph, const FrameData& info) override {
        (void)graph, (void)info;
        // Drops any copy left from an earlier play, so one behaviour never holds two.
        Release();
        SceneObject* source = m_source.Get();
        ObjectTemplate* templ = m_template.Get();
        if (source && templ && !source->IsPendingDestroy()) m_instance = templ->Instantiate(source->GetTransform());
    }
    void OnBehaviourPause(PlayableGraph& graph, const FrameData& info) override {
        (void)graph, (void)info;
        Release();
    }
    void OnPlayableDestroy(PlayableGraph& graph) override {
        (void)graph;
        Release();
    }

private:
    // Can be called repeatedly: with no copy held it only clears the reference.
    void Release() {
        if (SceneObject* copy = m_instance.Get()) Destroy(copy);
        m_instance = nullptr;
    }
    Ref<SceneObject> m_source;
    Ref<ObjectTemplate> m_template;
    Ref<SceneObject> m_instance;
};

}  // namespace

std::shared_ptr<PlayableBehaviour> ControlPlayableAsset::CreateBehaviour(PlayableGraph& graph) {
    // The source is resolved once, when the behaviour is created.
    return std::make_shared<ControlBehaviour>(sourceGameObject.Resolve(graph.GetResolver()), prefabGameObject);
}

std::shared_ptr<PlayableAsset> ControlTrack::ReadClip(const nlohmann::json& clip) {
    auto asset = std::make_shared<ControlPlayableAsset>();
    // A clip without "source" gets an empty name, while a value that is not a string makes the
    // JSON library throw.
    asset->sourceGameObject.exposedName = clip.value("source", std::string());
    return asset;
}

}  // namespace engine
