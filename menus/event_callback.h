// A listener of the event bus: a member function of an object, taking the posted payload.
//
// Two callbacks are equal when they name the same member function of the same object, even when
// they were made separately, so a listener can remove itself with a callback it makes anew. The
// callback does not own or watch the object: a listener must remove itself before it goes away.
#pragma once

#include <any>
#include <memory>
#include <typeinfo>

class EventCallback {
public:
  // The empty callback: calling it does nothing.
  EventCallback() = default;

  template <class C>
  EventCallback(C& object, void (C::*method)(const std::any&))
      : target_(std::make_shared<const Member<C>>(object, method)) {}

  explicit operator bool() const { return static_cast<bool>(target_); }
  // Calls the member function with `param`; whatever it throws reaches the caller.
  void operator()(const std::any& param) const {
    if (target_) target_->call(param);
  }

  friend bool operator==(const EventCallback& a, const EventCallback& b) {
    if (!a.target_ || !b.target_) return !a.target_ && !b.target_;
    return a.target_->same(*b.target_);
  }

private:
  struct Target {
    virtual ~Target() = default;
    virtual void call(const std::any& param) const = 0;
    virtual bool same(const Target& other) const = 0;
  };

  template <class C>
  struct Member final : Target {
    Member(C& o, void (C::*m)(const std::any&)) : object(&o), method(m) {}
    void call(const std::any& param) const override { (object->*method)(param); }
    bool same(const Target& other) const override {
      const auto* member = dynamic_cast<const Member*>(&other);
      return member && member->object == object && member->method == method;
    }
    C* object;
    void (C::*method)(const std::any&);
  };

  std::shared_ptr<const Target> target_;
};
