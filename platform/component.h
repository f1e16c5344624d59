// The component model: components with an owner, a name and removal
// notices.
//
// An owner destroys the components it owns when it is destroyed. A component
// can ask another to tell it when that one goes away (FreeNotification); the
// notice is a call of Notification(that component, Operation::Remove) made
// while the departing component is still whole. A derived class whose
// overridden operations a listener may call from its notice starts its
// destructor with NotifyDestroying(), so the notice runs before any part of
// it is torn down.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lv {

class TComponent {
 public:
  enum class Operation { Insert, Remove };

  explicit TComponent(TComponent* owner = nullptr);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  std::string Name;  // the component's name within its owner

  // Asks this component to call other->Notification(this, Remove) when it is
  // destroyed. The link is dropped when either side is destroyed.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  // True from the start of the removal notices on.
  bool Destroying() const { return destroying_; }

 protected:
  virtual void Notification(TComponent* component, Operation operation);
  // Sends the removal notices now (once); see the comment at the top.
  void NotifyDestroying();

 private:
  void InsertOwned(TComponent* c);
  void RemoveOwned(TComponent* c);

  TComponent* owner_;                  // destroys this component; may be null
  std::vector<TComponent*> owned_;     // components this one destroys
  std::vector<TComponent*> notifies_;  // components told when this one goes
  bool destroying_ = false;            // the removal notices have been sent
};

}  // namespace lv
