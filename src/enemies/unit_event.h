// Unit events: an action that runs whenever a criterion on a unit holds. A
// unit type lists them as Events/Event elements:
//     <Event type="0" sample="alias"><Criterion type="0" ani_frame="3"/></Event>
// Action kind 0 plays a sample; criterion kind 0 holds when the unit's
// animation has just entered the given frame. Other kinds are logged and
// leave that part missing, and such an event never fires. Events keep no
// state, so an event fires again each time its criterion holds again.
#pragma once

#include <memory>
#include <string>

class CAnimation;
class CXMLNode;

// What a criterion looks at in a unit. The unit classes implement it.
class IUnitEventSubject {
public:
    // The unit's sprite animation; null when it has none.
    virtual const CAnimation* GetEventAnimation() const = 0;

protected:
    ~IUnitEventSubject() = default;
};

class IUnitEvent {
public:
    virtual ~IUnitEvent() = default;
    virtual std::unique_ptr<IUnitEvent> Clone() const = 0;
    virtual bool Load(const CXMLNode& event) = 0;
    virtual void Execute() = 0;
};

class IUnitEventCriterion {
public:
    virtual ~IUnitEventCriterion() = default;
    virtual std::unique_ptr<IUnitEventCriterion> Clone() const = 0;
    virtual bool Load(const CXMLNode& criterion) = 0;
    virtual bool Check(const IUnitEventSubject* unit) const = 0;
};

// Plays its sample; the sample is loaded with the description.
class CPlaySndEvent final : public IUnitEvent {
public:
    std::unique_ptr<IUnitEvent> Clone() const override;
    bool Load(const CXMLNode& event) override;
    void Execute() override;
    const std::string& GetSample() const { return _sample; }

private:
    std::string _sample;
};

// Holds while the unit's animation is in ani_frame with no update spent in
// it yet: right after it entered the frame (or while stopped there).
class CAniFrameCriteria final : public IUnitEventCriterion {
public:
    std::unique_ptr<IUnitEventCriterion> Clone() const override;
    bool Load(const CXMLNode& criterion) override;
    bool Check(const IUnitEventSubject* unit) const override;
    int GetAniFrame() const { return _ani_frame; }

private:
    int _ani_frame = 0;
};

// The action of an Event element, or null (logged) for an unknown type.
std::unique_ptr<IUnitEvent> CreateUnitEvent(const CXMLNode& event);
// The criterion of a Criterion element (a missing one reads as type 0,
// frame 0), or null (logged) for an unknown type.
std::unique_ptr<IUnitEventCriterion> CreateUnitEventCriterion(const CXMLNode& criterion);

// One event of a unit type. Copies are deep: each copy owns its own parts.
class CUnitEvent {
public:
    CUnitEvent() = default;
    CUnitEvent(const CUnitEvent& other);
    CUnitEvent& operator=(const CUnitEvent& other);
    CUnitEvent(CUnitEvent&&) noexcept = default;
    CUnitEvent& operator=(CUnitEvent&&) noexcept = default;
    ~CUnitEvent() = default;

    void Load(const CXMLNode& event);
    // Runs the action when both parts exist and the criterion holds.
    bool Fire(const IUnitEventSubject* unit);
    void Release();

    const IUnitEvent* GetAction() const { return _action.get(); }
    const IUnitEventCriterion* GetCriterion() const { return _criterion.get(); }

private:
    std::unique_ptr<IUnitEvent> _action;
    std::unique_ptr<IUnitEventCriterion> _criterion;
};
