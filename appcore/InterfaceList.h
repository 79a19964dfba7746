// TInterfaceList: the open screens in the order they opened, each under its full identifier.
// It owns none of them: screens add themselves when created and remove themselves when
// destroyed. Listeners hear every change that may move the keep-screen-on state.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class ICoreScreen;

class TInterfaceList {
public:
  TInterfaceList() = default;
  TInterfaceList(const TInterfaceList&) = delete;
  TInterfaceList& operator=(const TInterfaceList&) = delete;

  qsizetype count() const { return qsizetype(fEntries.size()); }
  ICoreScreen* screen(qsizetype index) const { return fEntries[size_t(index)].screen; }
  const QString& key(qsizetype index) const { return fEntries[size_t(index)].key; }
  qsizetype indexOf(const ICoreScreen* screen) const;

  void add(const QString& key, ICoreScreen* screen);
  // Removes the screen's entry, when it has one.
  void remove(const ICoreScreen* screen);
  void removeAt(qsizetype index);

  // A screen's keep-screen-on flag changed.
  void keepScreenOnChanged() { notify(); }
  // Whether some open screen that is not being destroyed asks to keep the screen on.
  bool anyKeepsScreenOn() const;
  // The first such screen, in list order; nullptr when none.
  ICoreScreen* firstKeepingScreenOn() const;

  // Called after every addition, removal and flag change (main thread).
  void setOnChanged(std::function<void()> handler) { fOnChanged = std::move(handler); }

private:
  struct TEntry {
    QString key;
    ICoreScreen* screen;
  };
  void notify() const;

  std::vector<TEntry> fEntries;
  std::function<void()> fOnChanged;
};
