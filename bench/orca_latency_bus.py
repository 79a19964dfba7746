#!/usr/bin/env python3
"""Reads bench/orca_latency_bus.sh's bus log (dbus-monitor --profile) and timed utterances
("<seconds> <speaker>: <text>") into the costs of each key, by window and by what Orca said first
after it (a board's square, a list's row, any other control). Medians over the keys, in
milliseconds. The bus's parties are found by what they do: the registry calls the key listeners
(NotifyEvent), Orca is the listener, and a window's program asks the registry about each of its
keys (NotifyListenersSync); a key's press and release arrive together and count once.
With a window's bus name and a key's number among that window's keys after the two paths
("orca_latency_bus.py bus.txt said.txt :1.5 3"), it lists that key's way instead: the window's
events and each of Orca's questions to it, with its time from the key, its round trip and the
object asked (the last part of its path), in milliseconds; which object a question is about
tells where a key's questions go (the focused object, the one that had the focus, their
parents)."""
import collections
import re
import statistics
import sys

# A press and its release reach the registry this close together (seconds).
SAME_KEY = 0.03
SQUARE = re.compile(r"(empty|red|yellow), [A-G] [1-6]")
ROW = re.compile(r"^(dev|row)\d\d")


def read(bus_path, said_path):
    messages = []
    with open(bus_path, encoding="utf-8", errors="replace") as bus:
        for line in bus:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(fields) < 5:
                continue
            fields[1] = float(fields[1])
            messages.append(fields + [""] * (8 - len(fields)))
    said = []
    with open(said_path, encoding="utf-8") as lines:
        for line in lines:
            when, rest = line.rstrip("\n").split(" ", 1)
            speaker, _, text = rest.partition(": ")
            if speaker == "orca" and not text.startswith("["):
                said.append((float(when), text))
    return messages, said


def costs(messages, said):
    registry = next(m[3] for m in messages if m[0] == "mc" and m[7] == "NotifyEvent")
    orca = next(m[4] for m in messages if m[0] == "mc" and m[7] == "NotifyEvent")
    keys = []
    for at, m in enumerate(messages):
        if m[0] == "mc" and m[7] == "NotifyListenersSync" and m[3] != orca:
            if keys and keys[-1]["window"] == m[3] and m[1] - keys[-1]["time"] < SAME_KEY:
                continue
            keys.append({"window": m[3], "time": m[1], "at": at, "serial": m[2]})
    for k, key in enumerate(keys):
        end = keys[k + 1]["time"] if k + 1 < len(keys) else float("inf")
        first = next(((when, text) for when, text in said if key["time"] < when < end), None)
        key["said"] = first[1] if first else ""
        key["speech"] = first[0] - key["time"] if first else None
        spoken = first[0] if first else end
        asked = {}
        key.update(questions=0, before=0, trips=0.0, given=None, event=None, forwarded=None,
                   members=collections.Counter())
        for m in messages[key["at"]:]:
            if m[1] >= end:
                break
            if m[0] == "mr" and m[3] == registry and m[4] == key["window"] and m[5] == key["serial"]:
                key["given"] = m[1] - key["time"]
            elif m[0] == "mc" and m[3] == registry and m[4] == orca and key["forwarded"] is None:
                key["forwarded"] = (m[1], m[2])
            elif m[0] == "sig" and m[3] == key["window"] and key["event"] is None:
                key["event"] = m[1] - key["time"]
            elif m[0] == "mc" and m[3] == orca and m[4] == key["window"]:
                key["questions"] += 1
                key["before"] += m[1] < spoken
                key["members"][m[7]] += 1
                asked[m[2]] = m[1]
            elif m[0] in ("mr", "err") and m[3] == key["window"] and m[4] == orca and m[5] in asked:
                key["trips"] += m[1] - asked.pop(m[5])
        key["kind"] = "square" if SQUARE.search(key["said"]) else "row" if ROW.match(key["said"]) else "other"
    return keys


def median_ms(values):
    values = [v for v in values if v is not None]
    return "%7.1f" % (statistics.median(values) * 1000) if values else "      -"


def timeline(messages, said, keys, window, number):
    """Prints the window's events and Orca's questions to it after its key `number`."""
    orca = next(m[4] for m in messages if m[0] == "mc" and m[7] == "NotifyEvent")
    own = [key for key in keys if key["window"] == window]
    key = own[number]
    end = own[number + 1]["time"] if number + 1 < len(own) else float("inf")
    print("%s key %d: %d questions (%d before the first utterance), %r heard after %s ms" % (
        window, number, key["questions"], key["before"], key["said"], median_ms([key["speech"]]).strip()))
    asked = {}
    for m in messages[key["at"]:]:
        if m[1] >= end:
            break
        if m[0] == "sig" and m[3] == window:
            print("%8.2f   event %s %s.%s" % ((m[1] - key["time"]) * 1000, m[5].rsplit("/", 1)[-1], m[6], m[7]))
        elif m[0] == "mc" and m[3] == orca and m[4] == window:
            asked[m[2]] = m
        elif m[0] in ("mr", "err") and m[3] == window and m[4] == orca and m[5] in asked:
            q = asked.pop(m[5])
            print("%8.2f %7.2f %s %s.%s%s" % ((q[1] - key["time"]) * 1000, (m[1] - q[1]) * 1000,
                                             q[5].rsplit("/", 1)[-1], q[6].rsplit(".", 1)[-1], q[7],
                                             " (error)" if m[0] == "err" else ""))


def main():
    messages, said = read(sys.argv[1], sys.argv[2])
    keys = costs(messages, said)
    if len(sys.argv) > 4:
        timeline(messages, said, keys, sys.argv[3], int(sys.argv[4]))
        return
    names = {}
    for key in keys:
        names.setdefault(key["window"], key["said"])
    groups = collections.defaultdict(list)
    for key in keys:
        groups[(key["window"], key["kind"])].append(key)
    print("%-34s %5s %8s %8s %8s %9s %7s %8s  %s" % ("window (first heard) / said first", "keys", "given",
                                                    "event", "to_said", "asked", "before", "trips", "most asked"))
    for (window, kind), group in sorted(groups.items()):
        label = "%s (%s) / %s" % (window, names[window][:12], kind)
        members = collections.Counter()
        for key in group:
            members.update(key["members"])
        print("%-34s %5d %s %s %s %9d %7d %s  %s" % (
            label[:34], len(group), median_ms([k["given"] for k in group]), median_ms([k["event"] for k in group]),
            median_ms([k["speech"] for k in group]), statistics.median(k["questions"] for k in group),
            statistics.median(k["before"] for k in group), median_ms([k["trips"] for k in group]),
            ", ".join("%s %.0f" % (m, n / len(group)) for m, n in members.most_common(4))))
    print("given: the registry handed the key to the window (after Orca's key handling); event: the"
          " window's first event; to_said: Orca's first utterance; asked: Orca's questions to the"
          " window (before: before that utterance); trips: their summed round trips. Times from the"
          " key's arrival at the registry, medians in ms.")


if __name__ == "__main__":
    main()
