// An optional look-at camera for code that wants a 3D view: scaling, rotations
// and translation accumulate, and Apply turns a fixed eye, look-at point, up
// vector and right point by them and sets the resulting view on the device.
// The 2D model sets its own view; the running game makes no camera.
#pragma once

#include "platform/d3dx_math.h"
#include "platform/render_device.h"

class CCamera3D {
public:
    CCamera3D();

    void SetDevice(platform::IRenderDevice* device) { _device = device; }

    // Each multiplies the accumulated matrix by a new one (angles in radians).
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    void Translate(float x, float y, float z);
    void Scale(float x, float y, float z);
    // Translate along (look-at - eye) or (right - eye) as they stand after the
    // last Apply, times the distance.
    void MoveForward(float distance);
    void MoveRight(float distance);

    float GetEyeX() const { return _eye.x; }
    float GetEyeY() const { return _eye.y; }
    const D3DXMATRIX& GetView() const { return _view; }

    // view = look-at of the transformed points, where the transform is
    // scaling x rotation x x rotation y x rotation z x translation (row
    // vectors). Sets it on the device; Failed without one.
    platform::RenderCode Apply();

private:
    void ResetPoints();

    platform::IRenderDevice* _device = nullptr;
    D3DXMATRIX _view, _rotation_x, _rotation_y, _rotation_z, _translation, _scaling, _work;
    D3DXVECTOR3 _eye, _look_at, _up, _right;
};
