/*
 * Converts between triangle lists and triangle strips, keeping the winding. BuildTriangleStrip
 * links triangles that share an edge, then repeatedly takes an unused triangle, lets BestStrip
 * grow the longest strip through it with Follow, and joins the pieces with degenerate triangles.
 * The shared taken marks keep a triangle from entering two pieces. The reverse direction walks a
 * strip, skips degenerate triangles and swaps two indices at odd positions; the drawing rule
 * behind that swap is why so much of the building code tracks even and odd positions.
 */
#include "Runtime/Filters/Mesh/TriangleStripper.h"

#include <algorithm>
#include <array>

namespace
{
template <class T>
bool IsDegenerate(T a, T b, T c)
{
    return a == b || a == c || b == c;
}

constexpr UInt32 kNoLink = 0xFFFFFFFFu;

// Both arrays are indexed by triangle; the second index of links is the edge number EdgeOf
// returns.
struct Adjacency
{
    std::vector<std::array<UInt32, 3>> vertices;
    std::vector<std::array<UInt32, 3>> links; // neighbouring triangle per edge, or kNoLink
};

// Edge 0 joins the first and second vertex, edge 1 the first and third, edge 2 the second and third.
int EdgeOf(const std::array<UInt32, 3>& v, UInt32 a, UInt32 b)
{
    auto is = [&](int i, int j) { return (v[i] == a && v[j] == b) || (v[i] == b && v[j] == a); };
    if (is(0, 1))
        return 0;
    if (is(0, 2))
        return 1;
    if (is(1, 2))
        return 2;
    // Possible when a triangle repeats a vertex; Follow treats it as having no neighbour.
    return -1;
}

// Tells in which direction a triangle runs along an edge: (5, 7, 9) contains 5 to 7, 7 to 9 and 9
// to 5, but not 7 to 5.
bool HasDirectedEdge(const std::array<UInt32, 3>& v, UInt32 from, UInt32 to)
{
    return (v[0] == from && v[1] == to) || (v[1] == from && v[2] == to) || (v[2] == from && v[0] == to);
}

// Links each pair of triangles that share an edge. It gives up with false when three or more share
// one, as links has room for a single neighbour per edge.
bool BuildAdjacency(const UInt32* triangles, int triangleCount, Adjacency& adjacency)
{
    adjacency.vertices.resize(triangleCount);
    adjacency.links.assign(triangleCount, {kNoLink, kNoLink, kNoLink});
    struct Edge
    {
        UInt32 smaller, larger, triangle;
        int edge;
    };
    std::vector<Edge> edges;
    edges.reserve(size_t(triangleCount) * 3);
    for (int t = 0; t < triangleCount; ++t)
    {
        const std::array<UInt32, 3> v = {triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]};
        adjacency.vertices[t] = v;
        const UInt32 pairs[3][2] = {{v[0], v[1]}, {v[0], v[2]}, {v[1], v[2]}};
        for (int e = 0; e < 3; ++e)
            edges.push_back({std::min(pairs[e][0], pairs[e][1]), std::max(pairs[e][0], pairs[e][1]), UInt32(t), e});
    }
    // Brings equal edges next to each other. The triangle number as last key keeps the result
    // independent of how the sort works.
    std::stable_sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        if (a.larger != b.larger)
            return a.larger < b.larger;
        if (a.smaller != b.smaller)
            return a.smaller < b.smaller;
        return a.triangle < b.triangle;
    });
    for (size_t i = 0; i < edges.size();)
    {
        size_t j = i + 1;
        while (j < edges.size() && edges[j].larger == edges[i].larger && edges[j].smaller == edges[i].smaller)
            ++j;
        if (j - i >= 3)
            return false;
        if (j - i == 2)
        {
            // For triangles 0 = (0, 1, 2) and 1 = (2, 1, 3) the shared edge 1-2 is edge 2 of the
            // first and edge 0 of the second, so links[0][2] = 1 and links[1][0] = 0.
            adjacency.links[edges[i].triangle][edges[i].edge] = edges[i + 1].triangle;
            adjacency.links[edges[i + 1].triangle][edges[i + 1].edge] = edges[i].triangle;
        }
        i = j;
    }
    return true;
}

// Walks from triangle f along (oldest, middle), appending indices and triangles.
void Follow(const Adjacency& adjacency, UInt32 f, UInt32 oldest, UInt32 middle, int parity, std::vector<bool>& taken,
            std::vector<UInt32>& indices, std::vector<UInt32>& triangles)
{
    // The starting edge gives two indices and each triangle one more, so a walk into empty lists
    // ends with two more indices than triangles.
    indices.push_back(oldest);
    indices.push_back(middle);
    for (;;)
    {
        const std::array<UInt32, 3>& v = adjacency.vertices[f];
        // Stays at the first vertex when a degenerate triangle has no third, different one.
        UInt32 newest = v[0];
        for (UInt32 candidate : v)
            if (candidate != oldest && candidate != middle)
                newest = candidate;
        indices.push_back(newest);
        triangles.push_back(f);
        // Marked before the neighbour is examined, so a ring of triangles ends the walk instead of
        // repeating it.
        taken[f] = true;
        parity ^= 1;
        const int edge = EdgeOf(v, middle, newest);
        const UInt32 g = edge < 0 ? kNoLink : adjacency.links[f][edge];
        if (g == kNoLink || taken[g])
            return;
        const std::array<UInt32, 3>& w = adjacency.vertices[g];
        // A strip flips every second triangle, so the neighbour must run along the shared edge in
        // the direction its position calls for. From (0, 1, 2) entered by 0, 1 the parity is now 1
        // and the neighbour needs the edge 2 to 1; (2, 1, 3) has it and extends the strip to 0, 1,
        // 2, 3.
        if (parity == 1 ? !HasDirectedEdge(w, newest, middle) : !HasDirectedEdge(w, middle, newest))
            return;
        oldest = middle;
        middle = newest;
        f = g;
    }
}

// The longest strip through f over its three starting edges, with the winding of f kept.
void BestStrip(const Adjacency& adjacency, UInt32 f, std::vector<bool>& taken, std::vector<UInt32>& bestIndices)
{
    const std::array<UInt32, 3>& v = adjacency.vertices[f];
    // Each pair follows the triangle's own winding, which is what starting with parity 0 requires.
    const UInt32 starts[3][2] = {{v[0], v[1]}, {v[2], v[0]}, {v[1], v[2]}};
    size_t bestLength = 0;
    size_t bestFirstLength = 0;
    std::vector<UInt32> bestTriangles;
    for (const auto& start : starts)
    {
        // Each attempt marks a copy, so the attempts that lose leave no triangles taken.
        std::vector<bool> marks = taken;
        std::vector<UInt32> indices, triangles;
        Follow(adjacency, f, start[0], start[1], 0, marks, indices, triangles);
        const size_t firstLength = indices.size();
        // Turned round, the strip ends with f, and a second walk can extend it beyond f. Strip 0,
        // 1, 2, 3 with f = (0, 1, 2) becomes 3, 2, 1, 0; the last three indices are cut, and
        // Follow restarts at f with 2, 1 and adds 0 again.
        std::reverse(indices.begin(), indices.end());
        std::reverse(triangles.begin(), triangles.end());
        const UInt32 oldest = indices[firstLength - 3], middle = indices[firstLength - 2];
        indices.resize(firstLength - 3);
        // Drops just f, since there is one triangle fewer than firstLength - 1; Follow appends it
        // again.
        triangles.resize(firstLength - 3);
        Follow(adjacency, f, oldest, middle, 1, marks, indices, triangles);
        // On equal length the earlier starting edge wins.
        if (indices.size() > bestLength)
        {
            bestLength = indices.size();
            bestFirstLength = firstLength;
            bestIndices = indices;
            bestTriangles = triangles;
        }
    }
    for (UInt32 t : bestTriangles)
        taken[t] = true;
    // In the reversed strip f starts at position bestFirstLength - 3. If that is even, f would be
    // drawn with its winding flipped, so the strip needs correcting.
    if (bestFirstLength % 2 == 1)
    {
        if (bestLength <= 4)
            std::swap(bestIndices[1], bestIndices[2]);
        else
        {
            std::reverse(bestIndices.begin(), bestIndices.end());
            // After the reversal f starts at bestLength - bestFirstLength. If that is odd, as with
            // lengths 6 and 5, doubling the first index moves everything on by one and adds just a
            // degenerate triangle.
            if ((bestLength - bestFirstLength) % 2 == 1)
                bestIndices.insert(bestIndices.begin(), bestIndices.front());
        }
    }
}
}

template <class T>
int CountTrianglesInStrip(const T* strip, int indexCount)
{
    int count = 0;
    for (int k = 0; k + 2 < indexCount; ++k)
        count += IsDegenerate(strip[k], strip[k + 1], strip[k + 2]) ? 0 : 1;
    return count;
}

// Writes three indices per non-degenerate triangle and returns the number of indices, not
// triangles. Skipped triangles still count towards the position, so the winding stays right after
// a join. Strip 0, 1, 2, 3 gives 0, 1, 2 and 2, 1, 3.
template <class Source, class Destination>
int Destripify(const Source* strip, int indexCount, Destination* destination)
{
    int written = 0;
    for (int k = 0; k + 2 < indexCount; ++k)
    {
        const Source a = strip[k], b = strip[k + 1], c = strip[k + 2];
        if (IsDegenerate(a, b, c))
            continue;
        destination[written++] = Destination(k % 2 == 0 ? a : b);
        destination[written++] = Destination(k % 2 == 0 ? b : a);
        destination[written++] = Destination(c);
    }
    return written;
}

template <class T>
void AppendDestripified(const T* strip, int indexCount, std::vector<UInt32>& triangles)
{
    const size_t start = triangles.size();
    // Sized exactly by the count; both functions must use the same degenerate test, or Destripify
    // would write past the end.
    triangles.resize(start + 3 * size_t(CountTrianglesInStrip(strip, indexCount)));
    Destripify(strip, indexCount, triangles.data() + start);
}

// The templates are defined in this source file, so other sources can use just the type
// combinations listed here.
template int CountTrianglesInStrip<UInt16>(const UInt16*, int);
template int CountTrianglesInStrip<UInt32>(const UInt32*, int);
template int Destripify<UInt16, UInt16>(const UInt16*, int, UInt16*);
template int Destripify<UInt16, UInt32>(const UInt16*, int, UInt32*);
template int Destripify<UInt32, UInt32>(const UInt32*, int, UInt32*);
template void AppendDestripified<UInt16>(const UInt16*, int, std::vector<UInt32>&);
template void AppendDestripified<UInt32>(const UInt32*, int, std::vector<UInt32>&);

// A false result leaves strip empty. Indices beyond a multiple of three are ignored.
bool BuildTriangleStrip(const UInt32* triangles, int indexCount, std::vector<UInt32>& strip)
{
    strip.clear();
    const int triangleCount = indexCount / 3;
    if (triangleCount <= 0)
        return false;
    Adjacency adjacency;
    if (!BuildAdjacency(triangles, triangleCount, adjacency))
        return false;

    std::vector<UInt32> order(triangleCount);
    std::vector<int> linkCounts(triangleCount);
    for (int t = 0; t < triangleCount; ++t)
    {
        order[t] = UInt32(t);
        for (UInt32 link : adjacency.links[t])
            linkCounts[t] += link != kNoLink ? 1 : 0;
    }
    // Triangles with few neighbours start first, since they are easily left isolated once those
    // around them are taken; equal counts keep the input order.
    std::stable_sort(order.begin(), order.end(), [&](UInt32 a, UInt32 b) { return linkCounts[a] < linkCounts[b]; });

    std::vector<bool> taken(triangleCount, false);
    std::vector<UInt32> piece;
    for (UInt32 f : order)
    {
        if (taken[f])
            continue;
        BestStrip(adjacency, f, taken, piece);
        if (strip.empty())
        {
            strip = piece;
            continue;
        }
        // Join with degenerate triangles, keeping every strip's first triangle on an even position.
        strip.push_back(strip.back());
        // Repeating the last index and the next first one separates the pieces. After A, B, C this
        // gives A, B, C, C, D, five indices, so another D is added and D, E, F starts at position
        // 6.
        strip.push_back(piece.front());
        size_t skip = 0;
        if (strip.size() % 2 == 1)
        {
            if (piece[0] != piece[1])
                strip.push_back(piece.front());
            else
                skip = 1;
        }
        strip.insert(strip.end(), piece.begin() + std::ptrdiff_t(skip), piece.end());
    }
    return true;
}
