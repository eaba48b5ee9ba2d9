#pragma once
// A doubly linked list whose nodes come from ObjPool<BetterLinkedListNode<T>> and go back to it when removed, so
// a list that churns allocates nothing once the pool is warm. A node taken from the pool starts with no list and
// a default value. Handles are shared: a handle kept after Remove still points at the (pooled, maybe reused)
// node. Misuse (a node of another list, a node already in a list, removing from an empty list) throws.
// Single-threaded; only the node pool is locked.

#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "client/core/utility/ObjPool.h"

namespace CustomDataStruct {

template <class T>
class BetterLinkedList;

template <class T>
class BetterLinkedListNode : public std::enable_shared_from_this<BetterLinkedListNode<T>> {
public:
    using Ptr = std::shared_ptr<BetterLinkedListNode>;

    T Value{};

    // The list holding this node, or null.
    BetterLinkedList<T>* List() const { return m_list; }
    Ptr Next() const { return m_next; }
    Ptr Previous() const { return m_prev ? m_prev->shared_from_this() : nullptr; }

private:
    friend class BetterLinkedList<T>;

    BetterLinkedList<T>* m_list = nullptr;
    // The list owns its nodes through the forward links; backward links do not own.
    Ptr m_next;
    BetterLinkedListNode* m_prev = nullptr;
};

template <class T>
class BetterLinkedList {
public:
    using Node = BetterLinkedListNode<T>;
    using NodePtr = typename Node::Ptr;
    using Pool = ObjPool<Node>;

    BetterLinkedList() = default;
    ~BetterLinkedList() { Clear(); }
    // Nodes point at their list, so a list stays where it was made.
    BetterLinkedList(const BetterLinkedList&) = delete;
    BetterLinkedList& operator=(const BetterLinkedList&) = delete;

    NodePtr AddFirst(const T& value) {
        NodePtr node = NewNode(value);
        AddFirst(node);
        return node;
    }
    void AddFirst(const NodePtr& node) {
        CheckFree(node);
        if (m_head)
            LinkBefore(m_head.get(), node);
        else
            LinkOnly(node);
    }

    NodePtr AddLast(const T& value) {
        NodePtr node = NewNode(value);
        AddLast(node);
        return node;
    }
    void AddLast(const NodePtr& node) {
        CheckFree(node);
        if (m_tail)
            LinkAfter(m_tail, node);
        else
            LinkOnly(node);
    }

    NodePtr AddBefore(const NodePtr& node, const T& value) {
        CheckOwn(node);
        NodePtr added = NewNode(value);
        LinkBefore(node.get(), added);
        return added;
    }
    void AddBefore(const NodePtr& node, const NodePtr& newNode) {
        CheckOwn(node);
        CheckFree(newNode);
        LinkBefore(node.get(), newNode);
    }

    NodePtr AddAfter(const NodePtr& node, const T& value) {
        CheckOwn(node);
        NodePtr added = NewNode(value);
        LinkAfter(node.get(), added);
        return added;
    }
    void AddAfter(const NodePtr& node, const NodePtr& newNode) {
        CheckOwn(node);
        CheckFree(newNode);
        LinkAfter(node.get(), newNode);
    }

    NodePtr GetFirst() const { return m_head; }
    NodePtr GetLast() const { return m_tail ? m_tail->shared_from_this() : nullptr; }
    int GetCount() const { return m_count; }

    NodePtr Find(const T& value) const {
        for (Node* n = m_head.get(); n; n = n->m_next.get())
            if (n->Value == value) return n->shared_from_this();
        return nullptr;
    }
    NodePtr FindLast(const T& value) const {
        for (Node* n = m_tail; n; n = n->m_prev)
            if (n->Value == value) return n->shared_from_this();
        return nullptr;
    }
    bool Contains(const T& value) const { return Find(value) != nullptr; }

    // Writes the values in order from array[index] on, while the index is below the count.
    void CopyTo(std::vector<T>& array, int index) const {
        if (index < 0) throw std::out_of_range("BetterLinkedList::CopyTo: negative index");
        for (Node* n = m_head.get(); n && index < m_count; n = n->m_next.get())
            array.at(static_cast<std::size_t>(index++)) = n->Value;
    }

    // The node goes back to the pool.
    void Remove(const NodePtr& node) {
        CheckOwn(node);
        Unlink(node.get());
    }
    bool Remove(const T& value) {
        NodePtr node = Find(value);
        if (!node) return false;
        Unlink(node.get());
        return true;
    }
    void RemoveFirst() {
        if (!m_head) throw std::logic_error("BetterLinkedList::RemoveFirst: the list is empty");
        Unlink(m_head.get());
    }
    void RemoveLast() {
        if (!m_tail) throw std::logic_error("BetterLinkedList::RemoveLast: the list is empty");
        Unlink(m_tail);
    }

    // Every node back to the pool, one at a time (a long chain is never released recursively).
    void Clear() {
        while (m_head) Unlink(m_head.get());
    }

    // Iterates the nodes from the first.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Node;
        using difference_type = std::ptrdiff_t;
        using pointer = Node*;
        using reference = Node&;

        iterator() = default;
        explicit iterator(Node* node) : m_node(node) {}
        Node& operator*() const { return *m_node; }
        Node* operator->() const { return m_node; }
        iterator& operator++() {
            m_node = m_node->m_next.get();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& other) const { return m_node == other.m_node; }

    private:
        Node* m_node = nullptr;
    };
    iterator begin() const { return iterator(m_head.get()); }
    iterator end() const { return iterator(); }

private:
    static NodePtr NewNode(const T& value) {
        NodePtr node = Pool::Get();
        node->m_list = nullptr;
        node->Value = value;
        return node;
    }

    void CheckOwn(const NodePtr& node) const {
        if (!node || node->m_list != this)
            throw std::invalid_argument("BetterLinkedList: the node does not belong to this list");
    }
    static void CheckFree(const NodePtr& node) {
        if (!node) throw std::invalid_argument("BetterLinkedList: the node is null");
        if (node->m_list) throw std::invalid_argument("BetterLinkedList: the node already belongs to a list");
    }

    void LinkOnly(const NodePtr& node) {
        node->m_list = this;
        m_head = node;
        m_tail = node.get();
        ++m_count;
    }
    void LinkBefore(Node* at, const NodePtr& node) {
        node->m_list = this;
        node->m_prev = at->m_prev;
        if (at->m_prev) {
            node->m_next = std::move(at->m_prev->m_next);
            at->m_prev->m_next = node;
        } else {
            node->m_next = std::move(m_head);
            m_head = node;
        }
        at->m_prev = node.get();
        ++m_count;
    }
    void LinkAfter(Node* at, const NodePtr& node) {
        node->m_list = this;
        node->m_prev = at;
        node->m_next = std::move(at->m_next);
        if (node->m_next)
            node->m_next->m_prev = node.get();
        else
            m_tail = node.get();
        at->m_next = node;
        ++m_count;
    }

    void Unlink(Node* node) {
        NodePtr self = node->shared_from_this();
        NodePtr next = std::move(node->m_next);
        if (next)
            next->m_prev = node->m_prev;
        else
            m_tail = node->m_prev;
        if (node->m_prev)
            node->m_prev->m_next = std::move(next);
        else
            m_head = std::move(next);
        node->m_prev = nullptr;
        node->m_list = nullptr;
        node->Value = T{};
        --m_count;
        Pool::Release(std::move(self));
    }

    NodePtr m_head;
    Node* m_tail = nullptr;
    int m_count = 0;
};

}  // namespace CustomDataStruct
