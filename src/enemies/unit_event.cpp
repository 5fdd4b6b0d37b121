// Unit events and their criteria; see unit_event.h.
#include "enemies/unit_event.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "sprites/animation.h"
#include "weapons/game_links.h"

// Cloning copies the sample name, which gives each copy of a CUnitEvent its own action.
std::unique_ptr<IUnitEvent> CPlaySndEvent::Clone() const
{
    return std::make_unique<CPlaySndEvent>(*this);
}

bool CPlaySndEvent::Load(const CXMLNode& event)
{
    // A missing attribute leaves the sample name empty. Load always returns true, so nothing is
    // refused here.
    _sample = event.GetAttribute("sample", "");
    // The sample is loaded along with the description, so Execute only has to play it.
    LoadGameSample(_sample.c_str());
    return true;
}

void CPlaySndEvent::Execute()
{
    PlayGameSample(_sample.c_str());
}

std::unique_ptr<IUnitEventCriterion> CAniFrameCriteria::Clone() const
{
    return std::make_unique<CAniFrameCriteria>(*this);
}

bool CAniFrameCriteria::Load(const CXMLNode& criterion)
{
    // Only compared with the current frame: any value is safe.
    _ani_frame = criterion.GetAttributeInt("ani_frame", 0);
    return true;
}

bool CAniFrameCriteria::Check(const IUnitEventSubject* unit) const
{
    const CAnimation* animation = unit ? unit->GetEventAnimation() : nullptr;
    // Frame tick 0 limits this to the update on which the animation entered the frame. For
    // example, with ani_frame 3 it holds while the current frame is 3 and no tick has been spent
    // in it yet, not on every update spent in frame 3.
    return animation != nullptr && animation->GetCurrentFrame() == _ani_frame && animation->GetFrameTick() == 0;
}

std::unique_ptr<IUnitEvent> CreateUnitEvent(const CXMLNode& event)
{
    const int type = event.GetAttributeInt("type", 0); // only 0 is known; checked below
    // An unknown type yields a null action, so the CUnitEvent holding it never fires.
    if (type != 0) {
        GetLog().Print(LOG_ERROR, "Error: Invalid event type %d used!", type);
        return nullptr;
    }
    auto action = std::make_unique<CPlaySndEvent>();
    action->Load(event);
    return action;
}

std::unique_ptr<IUnitEventCriterion> CreateUnitEventCriterion(const CXMLNode& criterion)
{
    const int type = criterion.GetAttributeInt("type", 0); // only 0 is known; checked below
    // An unknown type yields a null criterion, so the CUnitEvent holding it never fires.
    if (type != 0) {
        GetLog().Print(LOG_ERROR, "Error: Invalid criteria type %d used!", type);
        return nullptr;
    }
    auto check = std::make_unique<CAniFrameCriteria>();
    check->Load(criterion);
    return check;
}

// Each part is cloned, so the copy owns its own parts; a null part stays null in the copy.
CUnitEvent::CUnitEvent(const CUnitEvent& other)
    : _action(other._action ? other._action->Clone() : nullptr),
      _criterion(other._criterion ? other._criterion->Clone() : nullptr)
{
}

CUnitEvent& CUnitEvent::operator=(const CUnitEvent& other)
{
    if (this != &other) {
        // The full copy is built before anything is assigned, so if a Clone throws, this event
        // keeps its old parts.
        CUnitEvent copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void CUnitEvent::Load(const CXMLNode& event)
{
    _action = CreateUnitEvent(event);
    // Load replaces both parts, and either may come back null when its type is unknown.
    _criterion = CreateUnitEventCriterion(event.SelectNode("Criterion"));
}

bool CUnitEvent::Fire(const IUnitEventSubject* unit)
{
    // Both parts are checked before Check runs, so a half-loaded event is skipped rather than
    // dereferenced.
    if (!_action || !_criterion || !_criterion->Check(unit))
        return false;
    _action->Execute();
    return true;
}

void CUnitEvent::Release()
{
    // After Release, Fire returns false until Load runs again.
    _action.reset();
    _criterion.reset();
}
