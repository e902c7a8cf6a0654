#pragma once
// Change notification shared by the observable bases: SetProperty stores a
// value and, only when it differs, raises OnPropertyChanged with the old and
// new values.
#include <functional>
#include <string>

#include "ui/DefaultEquality.h"
#include "ui/PropertyChangedEvent.h"

namespace dino {

template <class Base>
class Observable : public Base {
 public:
  using PropertyChangedHandler = PropertyChangedEvent::Handler;

  void AddOnPropertyChanged(const PropertyChangedHandler& handler) {
    OnPropertyChanged.Add(handler);
  }
  // Returns the token that removes the lambda again.
  PropertyChangedHandler AddOnPropertyChanged(
      std::function<void(engine::Object*, const PropertyChangedEventArgs&)> fn) {
    return OnPropertyChanged.Add(std::move(fn));
  }
  template <class T>
  void AddOnPropertyChanged(T* target,
                            void (T::*method)(engine::Object*, const PropertyChangedEventArgs&)) {
    OnPropertyChanged.Add(target, method);
  }
  void RemoveOnPropertyChanged(const PropertyChangedHandler& handler) {
    OnPropertyChanged.Remove(handler);
  }
  template <class T>
  void RemoveOnPropertyChanged(T* target, void (T::*method)(engine::Object*,
                                                            const PropertyChangedEventArgs&)) {
    OnPropertyChanged.Remove(target, method);
  }
  size_t PropertyChangedHandlerCount() const { return OnPropertyChanged.Count(); }

  // True when the value was different and is now stored. Handlers already
  // see the new value in the backing store.
  template <class T>
  bool SetProperty(T& backingStore, const T& value, const std::string& propertyName) {
    if (DefaultEquals(backingStore, value)) return false;
    T oldValue = backingStore;
    backingStore = value;
    if (!OnPropertyChanged.Empty())
      OnPropertyChanged.Invoke(this, PropertyChangedEventArgs(propertyName, oldValue, value));
    return true;
  }

 private:
  PropertyChangedEvent OnPropertyChanged;
};

}  // namespace dino
