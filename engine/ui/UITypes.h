#pragma once
// Registers the UI folder's component types with their serialisable fields: "engine.UIBehaviour",
// "engine.Canvas", "engine.CanvasScaler", "engine.Graphic", "engine.MaskableGraphic", "engine.Image",
// "engine.RawImage", "engine.Text", "engine.Selectable", "engine.Button", "engine.Slider", "engine.InputField",
// "engine.GraphicRaycaster", "engine.PhysicsRaycaster", "engine.EventSystem", "engine.EventTrigger".
// Events hold their persistent calls under the event's name ("onClick": [[{"ref": 3}, "Check"]]).
// Idempotent; call it at start-up, before any template loads.

namespace engine {

void RegisterUITypes();

}  // namespace engine
