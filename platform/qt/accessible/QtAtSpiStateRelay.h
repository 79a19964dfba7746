// The relay between the accessibility bus and Qt's AT-SPI bridge. Qt's bridge answers every
// question a screen reader asks about the program's accessible objects through one object on
// the bus; the relay stands in that object's place and hands each question on to it unchanged,
// except that while Qt answers a state question ("GetState") about one of the program's
// interfaces that asks for it (TQtAtSpiStateAnswer), that interface knows it.
//
// Why: Qt's bridge marks every object whose role is a list item transient in its state set,
// and the screen reader's AT-SPI library keeps nothing about a transient object: Orca then asks
// again for the role, name, parent and states of both squares, in a few hundred round trips to
// the program, on each arrow key over a board (the same for cards and dice). Qt marks them so
// because the rows of its item views are named by their place, which the next insertion gives
// to another row. A native control reported as a list item that takes the focus (the arrow keys
// move the focus onto it) is a widget with an identity of its own for its whole life, and every
// change of its name and description raises its event (TQtNativeControl::accRecordChanged), so
// it may be kept: its interface answers the state question without the list item role that
// draws the mark, and the role question itself stays a list item. Its role should not change
// once it is shown: Qt has no event that would tell screen readers. The program's list rows
// (QtAccessibleLists.h) are kept the same way: a row's object stands for one look of the row
// (its name, selection, check and visibility), and a row whose look changed is a new object to
// screen readers, so what they kept of the old one is never read for the new one; the old one,
// still valid, answers transient, and is told transient on the bus as its row's look changes
// (tellScreenReadersState), so that they drop what they kept of it. A list item that takes no focus (a static text) stays
// transient.
//
// Where Qt names its connection or its object otherwise (another Qt version), the relay finds
// nothing to stand in for and Qt's object answers alone, as before.
//
// Main thread only.
#pragma once

#include <QAccessible>

// An accessible interface that answers the bus's state question otherwise than Qt's other
// questions (its role, so that Qt's bridge leaves out the transient mark): the relay tells it
// while Qt's bridge answers that question about it.
class TQtAtSpiStateAnswer {
public:
  // Held while Qt's bridge answers a state question about the interface.
  class TStateQuestion {
  public:
    explicit TStateQuestion(TQtAtSpiStateAnswer& asked) : fAsked(asked) { fAsked.fAnsweringState = true; }
    ~TStateQuestion() { fAsked.fAnsweringState = false; }
    TStateQuestion(const TStateQuestion&) = delete;
    TStateQuestion& operator=(const TStateQuestion&) = delete;

  private:
    TQtAtSpiStateAnswer& fAsked;
  };

protected:
  TQtAtSpiStateAnswer() = default;
  ~TQtAtSpiStateAnswer() = default;
  bool answeringState() const { return fAnsweringState; }

private:
  bool fAnsweringState = false;
};

// Tells screen readers that the interface `id` has `state` set or cleared now (a state's name as
// AT-SPI writes it: "transient", "focused"), as Qt's bridge tells the state changes it knows of:
// an object's event on the bus ("object:state-changed:<state>"). A screen reader's AT-SPI
// library applies every state change it receives to what it kept of the object; of a transient
// object it keeps nothing, and asks the program again for whatever it reads of it next.
// Nothing when no bridge is connected.
void tellScreenReadersState(QAccessible::Id id, const QString& state, bool set);

// Puts the relay in place for the application object (once per application object), as soon
// as Qt's bridge has registered its object: at once when it has, otherwise when Qt's
// accessibility becomes active.
void installQtAtSpiStateRelay();
