// The component model: ownership and removal notices.
#include "platform/component.h"

#include <algorithm>

namespace lv {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->InsertOwned(this);
}

TComponent::~TComponent() {
  NotifyDestroying();
  // Destroy owned components, last first; each removes itself from owned_.
  while (!owned_.empty()) delete owned_.back();
  if (owner_) owner_->RemoveOwned(this);
}

void TComponent::NotifyDestroying() {
  if (destroying_) return;
  destroying_ = true;
  // Each listener may unlink itself while being told, so work on a copy and
  // skip those that have gone meanwhile.
  std::vector<TComponent*> listeners = notifies_;
  for (TComponent* c : listeners) {
    if (std::find(notifies_.begin(), notifies_.end(), c) == notifies_.end()) continue;
    c->Notification(this, Operation::Remove);
  }
  for (TComponent* c : notifies_) {
    auto& back = c->notifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
  }
  notifies_.clear();
  if (owner_) owner_->Notification(this, Operation::Remove);
}

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  if (std::find(notifies_.begin(), notifies_.end(), other) == notifies_.end())
    notifies_.push_back(other);
  // The link is symmetric so that whichever side goes first unlinks both.
  if (std::find(other->notifies_.begin(), other->notifies_.end(), this) == other->notifies_.end())
    other->notifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (!other) return;
  notifies_.erase(std::remove(notifies_.begin(), notifies_.end(), other), notifies_.end());
  auto& back = other->notifies_;
  back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Notification(TComponent* component, Operation operation) {
  if (operation == Operation::Remove)
    owned_.erase(std::remove(owned_.begin(), owned_.end(), component), owned_.end());
}

void TComponent::InsertOwned(TComponent* c) {
  owned_.push_back(c);
}

void TComponent::RemoveOwned(TComponent* c) {
  owned_.erase(std::remove(owned_.begin(), owned_.end(), c), owned_.end());
}

}  // namespace lv
