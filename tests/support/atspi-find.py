#!/usr/bin/python3
# Finds a control of the running program through the desktop's accessibility interface
# (AT-SPI), as a screen reader sees it, and prints the screen position of its centre ("X Y"),
# so that a test can click it with the real mouse. Only controls that are on the screen
# count. Exits with 1 when none turns up in time.
#   atspi-find.py APPLICATION NAME [ROLE] [SECONDS]
import sys
import time

import pyatspi


def find(node, name, role, depth=0):
    if depth > 60:
        return None
    try:
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return None
        if node.name == name and (not role or node.getRoleName() == role):
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if extents.width > 0 and extents.height > 0:
                return extents
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), name, role, depth + 1)
            if found:
                return found
    except Exception:
        return None
    return None


def main():
    application, name = sys.argv[1], sys.argv[2]
    role = sys.argv[3] if len(sys.argv) > 3 else ""
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 30
    deadline = time.time() + seconds
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == application:
                for i in range(app.childCount):
                    extents = find(app.getChildAtIndex(i), name, role)
                    if extents:
                        print(extents.x + extents.width // 2, extents.y + extents.height // 2)
                        return 0
        time.sleep(0.2)
    print("not found: %s %s" % (name, role), file=sys.stderr)
    return 1


sys.exit(main())
