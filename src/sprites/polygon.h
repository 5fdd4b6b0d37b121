// Collision outline of one animation frame: model vertices in the frame's own
// coordinates and screen vertices placed by the quad that shows the frame.
// Hits are decided on the screen vertices. Leans on the 2D math types, the
// drawing layer's matrices and, for the debug outline, the render device.
#pragma once

#include <vector>

#include "engine/game_math.h"
#include "platform/d3dx_math.h"

namespace platform {
class IRenderDevice;
}

class CPolygon {
public:
    // Both lists are closed: the first vertex is repeated at the end.
    std::vector<CVector> pVertices;
    std::vector<CVector> pVerticesScr;

    CPolygon();

    // Model vertices = the given ones plus a copy of the first; the screen
    // vertices start as a copy. An empty list empties the polygon.
    void SetVertices(const std::vector<CVector>& vertices);
    // A w x h rectangle centred on the origin.
    void SetFromRect(const FLOAT_RECT& rect);
    // Number of vertices without the closing entry; 0 when empty.
    int GetVertexCount() const;
    // The screen entry; an index past the vertices gives the closing entry.
    CVector GetScreenVertex(int index) const;
    void Clear();

    // Transforms model and screen vertices as 2D points.
    void Transform(const D3DXMATRIX& matrix);
    // Shifts model and screen vertices by (-x, -y); each call shifts again.
    void SetCenter(float x, float y);
    // Screen vertices = model vertices turned by the rotation (a pure
    // rotation about z) and moved by the translation; the scale is unused.
    void SetScreenTransform(const D3DXMATRIX& rotation, const D3DXMATRIX& scale, const D3DXMATRIX& translation);
    void Translate(float dx, float dy);

    // Smallest rectangle holding the screen vertices; false for a null
    // rectangle or an empty polygon.
    bool GetBoundingBox(FLOAT_RECT* rect) const;
    // Octant winding test; a point on a vertex or an edge is inside.
    bool IsPointInside(float x, float y) const;
    // Boxes first, then any vertex of one inside the other. Edges that cross
    // without a vertex inside do not count: kept so, the game is tuned to it.
    bool Intersects(const CPolygon& other) const;
    // Octant 1 to 8 of a vector counted clockwise on the screen from +x;
    // 0 for the zero vector.
    static int GetOctant(float dx, float dy);

    // The screen outline as a white line strip, without texture.
    void Draw(platform::IRenderDevice* device) const;

private:
    D3DXMATRIX _matrix;
    CVector _center;
};
