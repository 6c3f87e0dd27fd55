#pragma once
// The automatic IP change's schedule as the connection sees it. The IP
// changer owns it and implements this: the connect button arms it, the
// user's disconnect and the exit stop it, and a given-up dial kicks it so the
// change moves on to the next line at once.
namespace dezor {

class AutoChangeSchedule {
 public:
  virtual ~AutoChangeSchedule() = default;

  // btn_connClick started a dial: armed, when the automatic change is on.
  virtual void Arm() = 0;
  // The user's disconnect or the exit: the schedule stops until the next arming.
  virtual void Stop() = 0;
  // The dial was given up, or the deadline found it up: while armed, a
  // second's wait, then a change at once, then the schedule goes on.
  virtual void Kick() = 0;
};

// Until the IP changer is attached: no schedule.
class NoAutoChangeSchedule final : public AutoChangeSchedule {
 public:
  void Arm() override {}
  void Stop() override {}
  void Kick() override {}
};

}  // namespace dezor
