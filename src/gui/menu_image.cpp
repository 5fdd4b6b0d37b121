// Image control: picture, grey copy and clicks.
#include "gui/menu_image.h"

#include "engine/input_devices.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "gui/control_math.h"
#include "gui/event_holder.h"
#include "sprites/2d_object.h"

// An image control keeps its picture and a copy of it. The copy is turned grey only when the
// control is first disabled, or at once when it is set while already disabled. Load reads the
// graphics, rotation centre and angle and applies them to both sprites. Render draws the picture
// while enabled and the grey copy otherwise. ProcessInput turns a left-button press and release
// over the image into holder events.
CMenuImage::CMenuImage(CEventHolder* holder)
    : CBaseControl(holder), _image(std::make_shared<C2DObject>()), _grey(std::make_shared<C2DObject>())
{
}

CMenuImage::~CMenuImage() = default;

void CMenuImage::Load(const CXMLNode& node)
{
    CBaseControl::Load(node);
    const BaseGraphics graphics = ReadBaseGraphics(node);
    _grey_made = false;
    // Without a texture no sprite is made, and the rotation is not read.
    if (graphics.texture.empty())
        return;
    SetGraphics(graphics);
    constexpr float kPixels = float(GUI::kMaxPixels);
    const CVector pivot(node.GetAttributeFloat("rotate_pt_x", 0.0f, -kPixels, kPixels),
                        node.GetAttributeFloat("rotate_pt_y", 0.0f, -kPixels, kPixels));
    // Degrees; more than ten turns either way is no picture's angle.
    const float angle = node.GetAttributeFloat("angle", 0.0f, -3600.0f, 3600.0f);
    // Both sprites turn alike, so the grey copy stays in line with the picture.
    for (C2DObject* sprite : {_image.get(), _grey.get()}) {
        sprite->SetPivot(pivot.x, pivot.y);
        sprite->SetAngle(angle);
    }
}

bool CMenuImage::SetGraphics(const BaseGraphics& graphics)
{
    _image = std::make_shared<C2DObject>();
    _image->Create(_x, _y, graphics);
    // The grey copy starts as a colour copy of the new picture and waits for the first disabling.
    _grey = std::make_shared<C2DObject>(*_image);
    _grey_made = false;
    // An image loaded disabled shows grey from the start.
    if (!_enabled) {
        _grey->MakeGrayscale();
        _grey_made = true;
    }
    return true;
}

bool CMenuImage::SetEnabled(bool enabled)
{
    // The grey is made only once per picture; enabling again leaves the copy grey for the next
    // disabling.
    if (!enabled && !_grey_made) {
        _grey->MakeGrayscale();
        _grey_made = true;
    }
    return CBaseControl::SetEnabled(enabled);
}

void CMenuImage::OnMove()
{
    _image->SetPosition(_x, _y);
    _grey->SetPosition(_x, _y);
}

void CMenuImage::ProcessInput()
{
    IMouseController* mouse = Mouse();
    if (!_enabled || !mouse)
        return;
    GUI::TrackPointer(*this, GUI::PointerInside(*this, float(mouse->GetX()), float(mouse->GetY())), _mouse_over,
                      _pressed);
    if (!_mouse_over)
        return;
    const bool down = mouse->IsButtonDown(0);
    // A press fires on the frame the button goes down; the click comes on the frame it goes up
    // while the pointer is still over the image.
    if (down && !_pressed) {
        _pressed = true;
        // Nobody hears an image made without a holder: each press is logged.
        if (LOG_VERIFY(_holder != nullptr))
            _holder->OnPress(this);
    } else if (!down && _pressed) {
        _pressed = false;
        if (_holder) {
            _holder->OnRelease(this);
            _holder->OnClick(this);
        }
    }
}

void CMenuImage::Render(bool no_input)
{
    // An invisible image takes no input.
    if (!_visible)
        return;
    if (!no_input)
        ProcessInput();
    if (_enabled)
        _image->Render();
    else
        _grey->Render();
}
