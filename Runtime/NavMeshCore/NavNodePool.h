#pragma once
// Search nodes of the path searches: a fixed pool hashed by polygon reference and a binary
// min-heap of open nodes ordered by their total cost.

#include "Runtime/NavMeshCore/NavTypes.h"

enum : uint32_t
{
    kNavNodeParentMask = 0x3FFFFFFFu,
    kNavNodeOpen = 0x40000000u,
    kNavNodeClosed = 0x80000000u,
};

struct NavNode
{
    float pos[3];
    float cost;
    float total;
    uint32_t parentAndFlags;  // parent index + 1 (0: none) and the open and closed bits
    NavPolyRef id;

    uint32_t GetParentIndex() const { return parentAndFlags & kNavNodeParentMask; }
    void SetParentIndex(uint32_t indexPlusOne) { parentAndFlags = (parentAndFlags & ~kNavNodeParentMask) | (indexPlusOne & kNavNodeParentMask); }
    bool IsOpen() const { return (parentAndFlags & kNavNodeOpen) != 0; }
    bool IsClosed() const { return (parentAndFlags & kNavNodeClosed) != 0; }
};

class NavNodePool
{
public:
    static NavNodePool* Create(int maxNodes, int hashSize);
    static void Destroy(NavNodePool* pool);

    void Clear();
    NavNode* GetNode(NavPolyRef id);
    NavNode* FindNode(NavPolyRef id);
    uint32_t GetNodeIndex(const NavNode* node) const { return node != nullptr ? static_cast<uint32_t>(node - m_Nodes) + 1 : 0; }
    NavNode* GetNodeAtIndex(uint32_t indexPlusOne) { return indexPlusOne != 0 ? &m_Nodes[indexPlusOne - 1] : nullptr; }
    int GetMaxNodes() const { return m_MaxNodes; }
    int GetNodeCount() const { return m_NodeCount; }

private:
    NavNode* m_Nodes = nullptr;
    uint16_t* m_First = nullptr;
    uint16_t* m_Next = nullptr;
    int m_MaxNodes = 0;
    int m_HashSize = 0;
    int m_NodeCount = 0;
};

class NavNodeQueue
{
public:
    static NavNodeQueue* Create(int capacity);
    static void Destroy(NavNodeQueue* queue);

    void Clear() { m_Size = 0; }
    bool Empty() const { return m_Size == 0; }
    NavNode* Top() { return m_Heap[0]; }
    NavNode* Pop();
    void Push(NavNode* node);
    // Restores the order after the node's total fell.
    void Modify(NavNode* node);

private:
    void BubbleUp(int i, NavNode* node);
    void TrickleDown(int i, NavNode* node);

    NavNode** m_Heap = nullptr;
    int m_Capacity = 0;
    int m_Size = 0;
};
