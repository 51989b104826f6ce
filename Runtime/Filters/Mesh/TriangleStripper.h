#pragma once
// Triangle strips: triangle k of a strip s uses s[k], s[k+1], s[k+2], wound that way for even k
// and (s[k+1], s[k], s[k+2]) for odd k; a triangle with two equal indices joins strips and
// draws nothing.
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"

template <class T>
int CountTrianglesInStrip(const T* strip, int indexCount);
// Writes the strip's drawn triangles, three indices each; answers the indices written.
template <class Source, class Destination>
int Destripify(const Source* strip, int indexCount, Destination* destination);
template <class T>
void AppendDestripified(const T* strip, int indexCount, std::vector<UInt32>& triangles);

// One strip holding every triangle of the list with its winding; false and an empty strip when
// the list is empty or some edge is shared by three or more triangles.
bool BuildTriangleStrip(const UInt32* triangles, int indexCount, std::vector<UInt32>& strip);
