#!/usr/bin/env python3
"""Writes data/startup.order: the functions zelvo-pro runs from its start to
the main window's first paint, one symbol a line.

The linker lays these out side by side at the front of the program's code
(CMakeLists.txt, zelvo_start_up_layout), so that start-up brings in a few
pages of code instead of touches spread over the whole of it: the kernel
maps a program's code in blocks of 64 KiB around each page first run.

A function missing from the list (new, or renamed since) is laid out with
the rest and costs only its page; a name that no longer exists is passed
over. Run it again after large changes to the window or the start-up:

    tools/startup-order.py [build-dir]     (default: build-bench)

It builds bench_startup in the build folder (configured with the bench
preset), runs it once under valgrind's callgrind to the first paint (on
Xvfb when there is no display) and reads which of its functions ran.

    tools/startup-order.py --check PROGRAM

checks instead that the list still names the program's functions: it
fails when fewer than four in five of the names listed are functions of
PROGRAM (the suite runs it on zelvo-pro as build/startup-order), which
means the list has gone stale and should be written again.
"""
import bisect
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

root = pathlib.Path(__file__).resolve().parent.parent
order = root / "data" / "startup.order"
checking = len(sys.argv) > 1 and sys.argv[1] == "--check"
if checking:
    program = pathlib.Path(sys.argv[2]).resolve()
else:
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else root / "build-bench").resolve()
    program = build / "bench" / "bench_startup"


def run_to_first_paint(profile):
    command = ["valgrind", "--tool=callgrind", "--dump-instr=yes", f"--callgrind-out-file={profile}", str(program)]
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS") and shutil.which("dbus-run-session"):
        command = ["dbus-run-session", "--"] + command
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def addresses_run(profile, name):
    """The instruction addresses of the named object that ran."""
    objects = {}
    current = None
    last = 0
    seen = set()
    with open(profile) as lines:
        for line in lines:
            if line.startswith(("ob=", "cob=")):
                key, _, rest = line.strip().partition("=")
                number, _, path = rest.partition(" ")
                if path:
                    objects[number] = path
                if key == "ob":
                    current = objects.get(number, "")
                continue
            if "=" in line.split(" ", 1)[0]:
                continue
            position = line.split(" ", 1)[0]
            if position.startswith("0x"):
                last = int(position, 16)
            elif position.startswith("+"):
                last += int(position[1:])
            elif position.startswith("-"):
                last -= int(position[1:])
            elif position != "*":
                continue
            if current and current.endswith(name):
                seen.add(last)
    return seen


def functions(binary):
    """(start, size, name) of every function in the binary, by start."""
    listing = subprocess.run(["nm", "-S", "--defined-only", str(binary)], check=True, capture_output=True,
                             text=True).stdout
    found = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "tTwW":
            found.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    return sorted(found)


def check():
    listed = [name for name in order.read_text().splitlines() if name]
    present = {name for _, _, name in functions(program)}
    found = sum(name in present for name in listed)
    print(f"{order.name}: {found} of {len(listed)} functions listed are in {program.name}")
    if found * 5 < len(listed) * 4:
        print("the list has gone stale: run tools/startup-order.py in the bench build")
        sys.exit(1)


def main():
    subprocess.run(["cmake", "--build", str(build), "--target", "bench_startup"], check=True,
                   stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory() as folder:
        profile = os.path.join(folder, "callgrind.out")
        run_to_first_paint(profile)
        ran = addresses_run(profile, "/" + program.name)
    table = functions(program)
    starts = [start for start, _, _ in table]
    names = set()
    for address in ran:
        k = bisect.bisect_right(starts, address) - 1
        if k >= 0 and address < table[k][0] + table[k][1]:
            names.add(table[k][2])
    # The benchmark's own main and probe are not zelvo-pro's.
    names = sorted(name for name in names if "bench" not in name and name != "main")
    order.write_text("".join(name + "\n" for name in names))
    print(f"{order}: {len(names)} functions, {sum(t[1] for t in table if t[2] in names) // 1024} KiB of code")


if checking:
    check()
else:
    main()
