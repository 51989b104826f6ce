/*
 * Supplies search nodes from a fixed array and keeps the open ones in a binary min-heap. The pool
 * finds a node by hashing its reference into chains of 16-bit indices that end in 0xFFFF. Nodes
 * are handed out in array order and given back all at once by Clear. The heap stores pointers to
 * nodes and orders them by a total that lives in the node, so a total that falls while the node is
 * queued must be followed by Modify.
 */
#include "Runtime/NavMeshCore/NavNodePool.h"

#include <cstring>
#include <new>

namespace
{
// Spreads the high bits into the low ones, because the bucket is taken from the low bits alone.
uint32_t HashRef(NavPolyRef a)
{
    a += ~(a << 15);
    a ^= (a >> 10);
    a += (a << 3);
    a ^= (a >> 6);
    a += ~(a << 11);
    a ^= (a >> 16);
    return a;
}
}

NavNodePool* NavNodePool::Create(int maxNodes, int hashSize)
{
    // At most 65535 nodes gives indices up to 65534, which keeps 0xFFFF free as the end mark. The
    // hash size must be a power of two because size - 1 serves as a bit mask: 256 gives 0xFF.
    if (maxNodes <= 0 || maxNodes > 0xFFFF || hashSize <= 0 || (hashSize & (hashSize - 1)) != 0)
        return nullptr;
    void* memory = NavAlloc(sizeof(NavNodePool));
    if (memory == nullptr)
        return nullptr;
    NavNodePool* pool = new (memory) NavNodePool();
    pool->m_MaxNodes = maxNodes;
    pool->m_HashSize = hashSize;
    pool->m_Nodes = static_cast<NavNode*>(NavAlloc(sizeof(NavNode) * static_cast<size_t>(maxNodes)));
    pool->m_Next = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * static_cast<size_t>(maxNodes)));
    pool->m_First = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * static_cast<size_t>(hashSize)));
    if (pool->m_Nodes == nullptr || pool->m_Next == nullptr || pool->m_First == nullptr)
    {
        Destroy(pool);
        return nullptr;
    }
    std::memset(pool->m_Nodes, 0, sizeof(NavNode) * static_cast<size_t>(maxNodes));
    // Bytes of 0xFF make every 16-bit entry 0xFFFF, the empty chain.
    std::memset(pool->m_First, 0xFF, sizeof(uint16_t) * static_cast<size_t>(hashSize));
    std::memset(pool->m_Next, 0xFF, sizeof(uint16_t) * static_cast<size_t>(maxNodes));
    return pool;
}

void NavNodePool::Destroy(NavNodePool* pool)
{
    if (pool == nullptr)
        return;
    NavFree(pool->m_Nodes);
    NavFree(pool->m_Next);
    NavFree(pool->m_First);
    pool->~NavNodePool();
    NavFree(pool);
}

void NavNodePool::Clear()
{
    // The nodes and m_Next can stay as they are, since GetNode rewrites both when it reuses a
    // slot. Node pointers obtained earlier must not be used after this.
    std::memset(m_First, 0xFF, sizeof(uint16_t) * static_cast<size_t>(m_HashSize));
    m_NodeCount = 0;
}

NavNode* NavNodePool::FindNode(NavPolyRef id)
{
    uint16_t i = m_First[HashRef(id) & static_cast<uint32_t>(m_HashSize - 1)];
    while (i != 0xFFFF)
    {
        if (m_Nodes[i].id == id)
            return &m_Nodes[i];
        i = m_Next[i];
    }
    return nullptr;
}

// Returns the node already held for id, else the next unused one, or null once the pool is
// exhausted, which callers have to handle.
NavNode* NavNodePool::GetNode(NavPolyRef id)
{
    const uint32_t bucket = HashRef(id) & static_cast<uint32_t>(m_HashSize - 1);
    uint16_t i = m_First[bucket];
    while (i != 0xFFFF)
    {
        if (m_Nodes[i].id == id)
            return &m_Nodes[i];
        i = m_Next[i];
    }
    if (m_NodeCount >= m_MaxNodes)
        return nullptr;
    i = static_cast<uint16_t>(m_NodeCount++);
    NavNode* node = &m_Nodes[i];
    // The position is not reset, so the caller must write pos on a new node before reading it.
    node->parentAndFlags = 0;
    node->cost = 0;
    node->total = 0;
    node->id = id;
    // The old head has to be linked behind the new node before the head is replaced, or the rest
    // of the chain is lost.
    m_Next[i] = m_First[bucket];
    m_First[bucket] = i;
    return node;
}

NavNodeQueue* NavNodeQueue::Create(int capacity)
{
    if (capacity <= 0)
        return nullptr;
    void* memory = NavAlloc(sizeof(NavNodeQueue));
    if (memory == nullptr)
        return nullptr;
    NavNodeQueue* queue = new (memory) NavNodeQueue();
    queue->m_Capacity = capacity;
    queue->m_Heap = static_cast<NavNode**>(NavAlloc(sizeof(NavNode*) * static_cast<size_t>(capacity + 1)));
    if (queue->m_Heap == nullptr)
    {
        Destroy(queue);
        return nullptr;
    }
    return queue;
}

void NavNodeQueue::Destroy(NavNodeQueue* queue)
{
    if (queue == nullptr)
        return;
    NavFree(queue->m_Heap);
    queue->~NavNodeQueue();
    NavFree(queue);
}

NavNode* NavNodeQueue::Pop()
{
    // Needs at least one queued node. The last node gives up its slot and is placed again starting
    // from the root.
    NavNode* result = m_Heap[0];
    --m_Size;
    TrickleDown(0, m_Heap[m_Size]);
    return result;
}

void NavNodeQueue::Push(NavNode* node)
{
    // The pool never hands out more nodes than the heap holds; a full heap drops the node.
    if (m_Size >= m_Capacity + 1)
        return;
    ++m_Size;
    BubbleUp(m_Size - 1, node);
}

void NavNodeQueue::Modify(NavNode* node)
{
    // Nodes do not know their heap slot, so it is searched for linearly. A node that is not queued
    // is ignored.
    for (int i = 0; i < m_Size; ++i)
    {
        if (m_Heap[i] == node)
        {
            BubbleUp(i, node);
            return;
        }
    }
}

void NavNodeQueue::BubbleUp(int i, NavNode* node)
{
    // Children 5 and 6 both give parent 2. For the root the division yields 0, and the i > 0 test
    // ends the loop.
    int parent = (i - 1) / 2;
    while (i > 0 && m_Heap[parent]->total > node->total)
    {
        m_Heap[i] = m_Heap[parent];
        i = parent;
        parent = (i - 1) / 2;
    }
    m_Heap[i] = node;
}

void NavNodeQueue::TrickleDown(int i, NavNode* node)
{
    int child = i * 2 + 1;
    while (child < m_Size)
    {
        // The gap moves down along the smaller child without looking at node; BubbleUp then lifts
        // node from the leaf to its proper place.
        if (child + 1 < m_Size && m_Heap[child]->total > m_Heap[child + 1]->total)
            ++child;
        m_Heap[i] = m_Heap[child];
        i = child;
        child = i * 2 + 1;
    }
    BubbleUp(i, node);
}
