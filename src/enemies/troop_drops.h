// Where units that launch troops of their own (carriers) put them: the
// running level's enemies container registers itself while it lives.
// Without one, a drop is logged and skipped.
#pragma once

struct CTroopDescr;

class ITroopDrops {
public:
    // Makes and starts a troop; throws what the unit factories throw.
    virtual void AddTroop(const CTroopDescr& desc) = 0;

protected:
    ~ITroopDrops() = default;
};

void SetTroopDrops(ITroopDrops* drops);
ITroopDrops* GetTroopDrops();
