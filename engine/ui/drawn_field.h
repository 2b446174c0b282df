// A field of a component that the front end draws from: read as its value, written only by
// assignment, which tells the engine that what it draws changed when the value does (the draw
// counter, engine.h), so that a frame in which nothing that draws changed is not recorded again.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

template <class T>
class DrawnField {
public:
  DrawnField(Component& owner, T value) : value_(std::move(value)), owner_(&owner) {}
  DrawnField(const DrawnField&) = delete;
  DrawnField& operator=(const DrawnField& other) { return *this = other.value_; }
  DrawnField& operator=(const T& value) {
    if (!(value == value_)) {
      value_ = value;
      owner_->drawChanged();
    }
    return *this;
  }
  DrawnField& operator=(T&& value) {
    if (!(value == value_)) {
      value_ = std::move(value);
      owner_->drawChanged();
    }
    return *this;
  }

  const T& value() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: read as the value it holds
  const T* operator->() const { return &value_; }
  // A text field is also read as a view of its characters.
  operator std::string_view() const  // NOLINT: as std::string reads
    requires std::is_same_v<T, std::string>
  {
    return value_;
  }

  friend bool operator==(const DrawnField& a, const T& b) { return a.value_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const DrawnField& f)
    requires requires(std::ostream& o, const T& v) { o << v; }
  {
    return out << f.value_;
  }

protected:
  T value_;

private:
  Component* owner_;
};

// A Vec2 field, which also shows its x and y.
class DrawnVec2 : public DrawnField<Vec2> {
public:
  using DrawnField<Vec2>::DrawnField;
  using DrawnField<Vec2>::operator=;
  DrawnVec2& operator=(const DrawnVec2& other) {
    DrawnField<Vec2>::operator=(other.value());
    return *this;
  }
  const float& x = value_.x;
  const float& y = value_.y;
};

// A colour field, which also shows its channels.
class DrawnColor : public DrawnField<Color> {
public:
  using DrawnField<Color>::DrawnField;
  using DrawnField<Color>::operator=;
  DrawnColor& operator=(const DrawnColor& other) {
    DrawnField<Color>::operator=(other.value());
    return *this;
  }
  const float& r = value_.r;
  const float& g = value_.g;
  const float& b = value_.b;
  const float& a = value_.a;
};

}  // namespace engine
