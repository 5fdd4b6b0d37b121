// The look-at camera; see camera.h.
#include "engine/camera.h"

CCamera3D::CCamera3D()
{
    // Identity start means the first Rotate, Translate or Scale product equals the new matrix
    // alone; _work is scratch for building each new one.
    for (D3DXMATRIX* m : {&_view, &_rotation_x, &_rotation_y, &_rotation_z, &_translation, &_scaling, &_work})
        D3DXMatrixIdentity(m);
    ResetPoints();
}

void CCamera3D::ResetPoints()
{
    // The points are turned in place, so they must start fresh each time or transforms would
    // compound.
    _eye = {0, 0, 0};
    _look_at = {0, 0, 10};
    _up = {0, 10, 0};
    _right = {10, 0, 0};
}

void CCamera3D::RotateX(float angle)
{
    // The factory fills _work and returns it, so _work is the right operand. Repeated calls
    // accumulate: RotateX(0.1) twice gives a rotation of 0.2.
    D3DXMatrixMultiply(&_rotation_x, &_rotation_x, D3DXMatrixRotationX(&_work, angle));
}

void CCamera3D::RotateY(float angle)
{
    D3DXMatrixMultiply(&_rotation_y, &_rotation_y, D3DXMatrixRotationY(&_work, angle));
}

void CCamera3D::RotateZ(float angle)
{
    D3DXMatrixMultiply(&_rotation_z, &_rotation_z, D3DXMatrixRotationZ(&_work, angle));
}

void CCamera3D::Translate(float x, float y, float z)
{
    // Translations add: Translate(1,0,0) then Translate(2,0,0) moves by 3 along x.
    D3DXMatrixMultiply(&_translation, &_translation, D3DXMatrixTranslation(&_work, x, y, z));
}

void CCamera3D::Scale(float x, float y, float z)
{
    D3DXMatrixMultiply(&_scaling, &_scaling, D3DXMatrixScaling(&_work, x, y, z));
}

void CCamera3D::MoveForward(float distance)
{
    // Before any Apply, the points come from ResetPoints, so MoveForward(0.5) translates by
    // (0,0,10)*0.5 = (0,0,5).
    const D3DXVECTOR3 step = (_look_at - _eye) * distance;
    Translate(step.x, step.y, step.z);
}

void CCamera3D::MoveRight(float distance)
{
    const D3DXVECTOR3 step = (_right - _eye) * distance;
    Translate(step.x, step.y, step.z);
}

platform::RenderCode CCamera3D::Apply()
{
    ResetPoints();
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &_scaling, &_rotation_x);
    D3DXMatrixMultiply(&m, &m, &_rotation_y);
    D3DXMatrixMultiply(&m, &m, &_rotation_z);
    D3DXMatrixMultiply(&m, &m, &_translation);
    // The eye, look-at and right points take the translation; the up vector is a direction, and
    // TransformNormal leaves translation out.
    D3DXVec3TransformCoord(&_eye, &_eye, &m);
    D3DXVec3TransformCoord(&_look_at, &_look_at, &m);
    D3DXVec3TransformCoord(&_right, &_right, &m);
    D3DXVec3TransformNormal(&_up, &_up, &m);
    D3DXMatrixLookAtLH(&_view, &_eye, &_look_at, &_up);
    // The view is computed and stored even without a device, so GetView still returns it.
    if (!_device)
        return platform::RenderCode::Failed;
    return _device->SetTransform(platform::TransformKind::View, _view);
}
