#!/usr/bin/python3
"""Reads one application over AT-SPI as a screen reader would, for end-to-end tests.

Usage: atspi_reader.py APP_NAME [text]

It registers for the events below, then prints "listening". Commands, one a line on stdin:
  dump      "tree", then the tree of APP_NAME's windows, one line an object:
              <indent><role> name='...' description='...' [states]
            with " text='...'" after the states of the kinds that hold text to edit (texts,
            entries, password texts), as their text interface gives it, and " value='...'"
            after those of sliders, as their value interface gives it.
            then "end" ("missing" instead when no such application runs, or when its objects were
            made anew while they were read: the asker reads again).
            Once "end" is printed the application has answered the reader's calls, so it has
            also seen the event registration that came before them.
  geometry  the same tree, each line ending with " at=X,Y size=WxH": where the object lies in
            its window (window coordinates, as the application reports them).
  focus NAME
            gives the keyboard focus to the first object named NAME in APP_NAME's windows that
            can take it (depth first), then prints "done" ("none" when there is none). Keys
            then go to it through the X server (the test types them with xdotool).
  states NAME
            "states" followed by every state (lower case, as "checkable" or "default") of the
            first object named NAME in APP_NAME's windows (depth first), then "done" ("none" when
            there is none): the states a transcript leaves out included.
  again     reads the object of the latest focus event again, as a screen reader reads its
            focus after a key ("where am I"), what it kept of it dropped first:
              again <role> name='...' index=<index in its parent> [states]
            with "transient" among the states when it is (a screen reader keeps nothing of it)
            then "done" ("none" instead of the object before any focus event; "error <what
            failed>" when the object no longer answers).
  kept      reads the object of the latest focus event as the reader kept it (nothing dropped
            first: what it reads comes from what it kept where it may keep it, as a screen
            reader's does), in the same form as "again" with "kept" first.
  quit      ends the reader.
Events of APP_NAME, as they arrive (events the application sent before a dump may be printed
after it: a test that needs a clean start raises a marker event and waits for it):
  event name <role> '<name now>'
  event description <role> '<description now>'
  event value <role> '<value as AT-SPI reads it now>'
  event focused <role> '<name now>' <0|1>
  event checked <role> '<name now>' <0|1>
With the argument "text", also the text changes an event carries, as a screen reader gets them,
and the changes of a text's selection:
  event text-insert <role> '<text inserted>'
  event text-delete <role> '<text removed>'
  event text-selection <role> '<name now>'
Everything else (other applications, other events) is ignored. Each line is flushed at once.
"""
import sys

import pyatspi
from gi.repository import GLib

# The only states a transcript shows: the ones screen readers act on.
SHOWN_STATES = ("checked", "enabled", "focusable", "focused", "selected", "showing", "visible")

EVENTS = {
    "object:property-change:accessible-name": "name",
    "object:property-change:accessible-description": "description",
    "object:property-change:accessible-value": "value",
    "object:state-changed:focused": "focused",
    "object:state-changed:checked": "checked",
}

TEXT_EVENTS = {
    "object:text-changed:insert": "text-insert",
    "object:text-changed:delete": "text-delete",
    "object:text-selection-changed": "text-selection",
}


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def quoted(text):
    return "'" + (text or "").replace("\n", "\\n") + "'"


def role_of(accessible):
    return accessible.getRoleName().replace(" ", "-")


def states_of(accessible):
    states = accessible.getState()
    return [name for name in SHOWN_STATES if states.contains(getattr(pyatspi, "STATE_" + name.upper()))]


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


# The roles whose text a transcript shows.
TEXT_ROLES = ("text", "entry", "password-text")


def text_of(accessible):
    if role_of(accessible) not in TEXT_ROLES:
        return ""
    text = accessible.queryText()
    return " text=" + quoted(text.getText(0, text.characterCount))


# The roles whose value a transcript shows.
VALUE_ROLES = ("slider",)


def value_of(accessible):
    if role_of(accessible) not in VALUE_ROLES:
        return ""
    return " value=" + quoted(str(accessible.queryValue().currentValue))


def extents_of(accessible):
    try:
        box = accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    except NotImplementedError:  # an object without a component
        return " at=none"
    return " at=%d,%d size=%dx%d" % (box.x, box.y, box.width, box.height)


def dump(accessible, depth, geometry=False, out=say):
    out("%s%s name=%s description=%s [%s]%s%s%s" % (
        "  " * depth, role_of(accessible), quoted(accessible.name), quoted(accessible.description),
        " ".join(states_of(accessible)), text_of(accessible), value_of(accessible),
        extents_of(accessible) if geometry else ""))
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1, geometry, out)


def find_first(accessible, wanted):
    """The first object for which wanted(object) holds, depth first."""
    if wanted(accessible):
        return accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        found = find_first(child, wanted) if child is not None else None
        if found is not None:
            return found
    return None


def find_focusable(accessible, name):
    """The first object of that name that can take the keyboard focus, depth first."""
    return find_first(accessible, lambda a: a.name == name and a.getState().contains(pyatspi.STATE_FOCUSABLE))


# Every state AT-SPI names, for the "states" command.
ALL_STATES = sorted(attr for attr in dir(pyatspi)
                    if attr.startswith("STATE_") and attr != "STATE_LAST_DEFINED"
                    and isinstance(getattr(pyatspi, attr), type(pyatspi.STATE_CHECKED)))


def all_states(app_name, name):
    """The names of all states of the first object of that name; None when there is none."""
    app = find_app(app_name)
    found = find_first(app, lambda a: a.name == name) if app is not None else None
    if found is None:
        return None
    states = found.getState()
    return [attr[len("STATE_"):].lower() for attr in ALL_STATES if states.contains(getattr(pyatspi, attr))]


def focus(app_name, name):
    """Gives the focus to the first focusable object of that name; whether it could."""
    app = find_app(app_name)
    found = find_focusable(app, name) if app is not None else None
    try:
        return found is not None and bool(found.queryComponent().grabFocus())
    except Exception:  # an object without a component
        return False


def main():
    app_name = sys.argv[1]
    events = dict(EVENTS)
    if sys.argv[2:] == ["text"]:
        events.update(TEXT_EVENTS)

    # The object of the latest focus event ("again").
    focused = [None]

    def on_event(event):
        try:
            source = event.source
            if source is None or source.getApplication().name != app_name:
                return
            if event.type == "object:state-changed:focused" and event.detail1:
                focused[0] = source
            kind = events.get(event.type)
            if kind in ("text-insert", "text-delete"):
                say("event %s %s %s" % (kind, role_of(source), quoted(str(event.any_data))))
            elif kind == "text-selection":
                say("event text-selection %s %s" % (role_of(source), quoted(source.name)))
            elif kind in ("focused", "checked"):
                say("event %s %s %s %d" % (kind, role_of(source), quoted(source.name), event.detail1))
            elif kind == "value":
                say("event value %s %s" % (role_of(source), quoted(str(source.queryValue().currentValue))))
            elif kind == "name":
                say("event name %s %s" % (role_of(source), quoted(source.name)))
            elif kind == "description":
                say("event description %s %s" % (role_of(source), quoted(source.description)))
        except Exception as error:  # a vanished object: say so, never stop reading
            say("event error %s" % error)

    pyatspi.Registry.registerEventListener(on_event, *events.keys())

    def on_command(channel, condition):
        line = sys.stdin.readline()
        command = line.strip()
        if not line or command == "quit":
            pyatspi.Registry.stop()
            return False
        if command in ("dump", "geometry"):
            app = find_app(app_name)
            if app is None:
                say("missing")
                return True
            # The program may make a window's objects anew while they are read (a window it
            # hid and shows again): a tree read half is no tree, and the asker reads again.
            lines = ["tree"]
            try:
                for i in range(app.childCount):
                    window = app.getChildAtIndex(i)
                    if window is not None:
                        dump(window, 0, command == "geometry", lines.append)
            except GLib.GError:
                lines = []
            for line in lines + ["end" if lines else "missing"]:
                say(line)
        elif command in ("again", "kept"):
            if focused[0] is None:
                say("none")
            else:
                try:
                    again = focused[0]
                    if command == "again":
                        again.clearCache()
                    states = states_of(again)
                    if again.getState().contains(pyatspi.STATE_TRANSIENT):
                        states = sorted(states + ["transient"])
                    say("%s %s name=%s index=%d [%s]" % (command, role_of(again), quoted(again.name),
                                                       again.getIndexInParent(), " ".join(states)))
                except Exception as error:
                    say("error %s" % error)
            say("done")
        elif command.startswith("focus "):
            say("done" if focus(app_name, command[6:]) else "none")
        elif command.startswith("states "):
            try:
                states = all_states(app_name, command[7:])
            except GLib.GError:  # objects made anew while they were read
                states = None
            if states is None:
                say("none")
            else:
                say("states " + " ".join(states))
                say("done")
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_command)
    say("listening")
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
