#!/usr/bin/python3
"""End-to-end scenarios of Vozlog: the built program under a virtual X server (Xvfb) with a window
manager (openbox), driven with real X input (XTest through xdotool).

    vozlog_e2e.py --build BUILD_DIR SCENARIO      run one scenario
    vozlog_e2e.py --list                          the scenarios, one a line: name, time limit

Each scenario starts its own X server, window manager and program in a fresh HOME (with its own
XDG_RUNTIME_DIR and FIREBIRD_LOCK) and removes them when it ends. What the program shows is read
from a probe plug-in loaded into it (e2e_probe.cpp), which answers over a local socket on the
program's window thread; the probe only reads, every input goes through the X server.

Every wait is bounded: "until the probe shows X, at most N seconds". A question the probe leaves
unanswered means that the window thread is stuck, and the scenario fails as hung. A scenario that
runs past its time limit fails too. On a failure the screen (PNG), the probe's window list and the
program's output are written to the output folder and named in the message.
"""
import argparse
import contextlib
import datetime
import fcntl
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent.parent
SCREEN = (1280, 1024)


class Failure(Exception):
    """A scenario's check failed."""


class Hung(Failure):
    """The program's window thread answers no more."""


class TimeLimit(BaseException):
    """The scenario ran past its time limit (not an Exception: no handler inside swallows it)."""


# --- language texts --------------------------------------------------------------------------

class Texts:
    """The English language file: texts by section and key (sections and keys without regard to
    case), so that scenarios find buttons and boxes by the texts the program shows."""

    def __init__(self, path):
        self.sections = {}
        section = None
        for raw in Path(path).read_text(encoding="utf-8-sig", errors="replace").splitlines():
            line = raw.strip()
            if line.startswith("[") and line.endswith("]"):
                section = self.sections.setdefault(line[1:-1].lower(), {})
            elif section is not None and "=" in line and not line.startswith(";"):
                key, value = line.split("=", 1)
                section.setdefault(key.strip().lower(), value)

    def __call__(self, section, key, *args):
        """The text as the program shows it: "\\n" a line break, and with `args` its %s and %d
        filled in their order."""
        text = self.sections[section.lower()][key.lower()].replace("\\n", "\n")
        if args:
            values = iter(args)
            text = re.sub(r"%[sd]", lambda _: str(next(values)), text)
        return text


# --- screenshots -----------------------------------------------------------------------------

def xwd_to_png(xwd_path, png_path):
    """Xvfb's frame buffer file (XWD, 24 or 32 bits a pixel, TrueColor) as a PNG file."""
    data = Path(xwd_path).read_bytes()
    header = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = header[:6]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask = header[14:17]
    ncolors = header[19]
    offset = header_size + ncolors * 12
    if bits_per_pixel != 32:
        raise ValueError(f"{bits_per_pixel} bits a pixel")
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    rows = bytearray()
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * 4]
        pixels = struct.unpack(f"{order}{width}I", line)
        rows.append(0)
        rows += bytes(b for p in pixels for b in ((p >> rs) & 255, (p >> gs) & 255, (p >> bs) & 255))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
    Path(png_path).write_bytes(png)


# --- the probe -------------------------------------------------------------------------------

class Probe:
    """The client of the probe plug-in: one question, one answer, within `timeout` seconds."""

    def __init__(self, path, timeout):
        self.path = path
        self.timeout = timeout
        self.sock = None
        self.buffer = b""

    def connect(self):
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.settimeout(self.timeout)
        sock.connect(self.path)
        self.sock = sock

    def close(self):
        if self.sock:
            self.sock.close()
            self.sock = None

    def ask(self, question):
        if not self.sock:
            self.connect()
        try:
            self.sock.sendall(json.dumps(question).encode() + b"\n")
            deadline = time.monotonic() + self.timeout
            while b"\n" not in self.buffer:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise socket.timeout()
                self.sock.settimeout(left)
                part = self.sock.recv(1 << 16)
                if not part:
                    raise ConnectionError("the probe closed the connection")
                self.buffer += part
        except socket.timeout:
            self.close()
            self.buffer = b""
            raise Hung(f"the program's window thread did not answer within {self.timeout:g} s "
                       f"(question {question})")
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)


# --- one scenario's world --------------------------------------------------------------------

class World:
    """The X server, the window manager and the program of one scenario, in a temporary root."""

    def __init__(self, build, out, name, probe_timeout=5.0, slow=1.0):
        self.build = Path(build).resolve()
        self.out = Path(out).resolve()
        self.name = name
        self.slow = slow
        self.program_path = self.build / "bin" / "vozlog"
        self.texts = Texts(self.build / "share" / "vozlog" / "lang" / "english.lng")
        base = os.environ.get("TMPDIR") or "/tmp"
        os.makedirs(base, exist_ok=True)
        self.root = Path(tempfile.mkdtemp(prefix="vozlog-e2e-", dir=base))
        self.home = self.root / "home"
        self.run_dir = self.root / "run"
        self.fb_dir = self.root / "fb"
        for folder in (self.home, self.run_dir, self.fb_dir, self.root / "firebird-lock"):
            folder.mkdir(mode=0o700)
        self.data = self.home / ".local" / "share" / "Vozlog"
        self.processes = []  # (name, Popen), each the leader of its own process group
        self.display = None
        self.program = None
        self.program_log = None
        self.probe = Probe(str(self.root / "probe.sock"), probe_timeout * slow)
        self.log_lines = []
        self.origins = {}  # window id: (its place, since when)
        self.last_click = None  # (place, when)
        self.x_thread = None
        self.x_failure = None
        # The program's locale: its date and number formats.
        self.locale = "C.UTF-8"

    # processes ---------------------------------------------------------------------------

    def base_env(self):
        env = {
            "PATH": "/usr/bin:/bin",
            "HOME": str(self.home),
            "XDG_RUNTIME_DIR": str(self.run_dir),
            "FIREBIRD_LOCK": str(self.root / "firebird-lock"),
            "TMPDIR": str(self.root),
            "LANG": self.locale,
        }
        if self.display:
            env["DISPLAY"] = self.display
        return env

    def spawn(self, name, args, env, log=None, pass_fds=()):
        out = open(log, "wb") if log else subprocess.DEVNULL
        process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.STDOUT, start_new_session=True, pass_fds=pass_fds)
        if log:
            out.close()
        self.processes.append((name, process))
        return process

    def note(self, text):
        self.log_lines.append(f"{time.monotonic() - START:7.2f} {text}")
        print(self.log_lines[-1], flush=True)

    def start_x_in_background(self):
        """Starts the X server and the window manager while the scenario lays out its data."""
        def run():
            try:
                self._start_x()
            except BaseException as e:  # told by start_x, on the scenario's own thread
                self.x_failure = e

        self.x_thread = threading.Thread(target=run, daemon=True)
        self.x_thread.start()

    def start_x(self):
        """The X server and window manager, ready."""
        if self.x_thread:
            self.x_thread.join()
            self.x_thread = None
            if self.x_failure:
                raise self.x_failure
        elif not self.display:
            self._start_x()

    def _start_x(self):
        """Xvfb on a free display (it names the display itself), then openbox, ready once it has
        run its start-up command."""
        read, write = os.pipe()
        self.spawn("Xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                            "-nolisten", "tcp", "-fbdir", str(self.fb_dir), "-noreset"],
                   self.base_env(), log=self.root / "xvfb.log", pass_fds=(write,))
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20 * self.slow
        os.set_blocking(read, False)
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise Failure("Xvfb did not start: " + (self.root / "xvfb.log").read_text(errors="replace"))
            try:
                part = os.read(read, 16)
                if not part:
                    raise Failure("Xvfb ended: " + (self.root / "xvfb.log").read_text(errors="replace"))
                number += part
            except BlockingIOError:
                time.sleep(0.01)
        os.close(read)
        self.display = ":" + number.decode().strip()
        ready = self.root / "openbox-ready"
        self.spawn("openbox", ["openbox", "--sm-disable", "--startup", f"touch {ready}"], self.base_env(),
                   log=self.root / "openbox.log")
        self.wait(ready.exists, 20, "the window manager to start")
        # The server's keyboard has no F14 (a ledger key): it gets the key of that name. A key that
        # xdotool binds for one press only is released under another name.
        subprocess.run(["xmodmap", "-e", "keycode 192 = F14"], env=self.base_env(), check=True, timeout=10,
                       stdin=subprocess.DEVNULL, capture_output=True)
        # A key xdotool taps is a tap: on a busy machine its release can come late, and the server
        # would repeat the key meanwhile as if it were held down.
        subprocess.run(["xset", "r", "off"], env=self.base_env(), check=True, timeout=10,
                       stdin=subprocess.DEVNULL, capture_output=True)
        self.note(f"X server {self.display} and window manager ready")

    def start_program(self, *args, tmpfs=None):
        env = self.base_env()
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_PLUGIN_PATH": str(self.build / "test-plugins"),
            "QT_QPA_GENERIC_PLUGINS": "vozloge2eprobe",
            "VOZLOG_E2E_PROBE": self.probe.path,
            "QT_ACCESSIBILITY": "0",
            "NO_AT_BRIDGE": "1",
        })
        if os.path.exists(self.probe.path):
            os.unlink(self.probe.path)
        self.program_log = self.out / "program.log"
        command = [str(self.program_path), *args]
        if tmpfs:
            # A small file system on `folder` that only the program sees: its own mount namespace
            # (as root directly, else inside a user namespace), gone with the program.
            folder, size = tmpfs
            mount = ["unshare", "--mount", "--propagation", "private"]
            if os.geteuid() != 0:
                mount[1:1] = ["--user", "--map-root-user"]
            command = mount + ["sh", "-c", 'mount -t tmpfs -o size="$1" tmpfs "$2" && shift 2 && exec "$@"', "sh",
                               size, str(folder)] + command
        self.program = self.spawn("vozlog", command, env, log=self.program_log)

        def listening():
            if self.program.poll() is not None:
                raise Failure(f"the program ended at its start with code {self.program.returncode}")
            return os.path.exists(self.probe.path)

        self.wait(listening, 20, "the program to start")
        self.probe.close()
        # The start connects the database and builds the windows before it serves events.
        with self.patience(30):
            self.windows()
        self.note("program started")

    @contextlib.contextmanager
    def patience(self, seconds):
        """Work the program does on its window thread by design (creating or converting a
        database): the probe's questions wait up to `seconds` for the answer meanwhile."""
        before = self.probe.timeout
        self.probe.timeout = seconds * self.slow
        try:
            yield
        finally:
            self.probe.timeout = before

    def program_ended(self):
        return self.program is not None and self.program.poll() is not None

    def wait_program_end(self, seconds, what="the program to end"):
        self.wait(self.program_ended, seconds, what)
        self.probe.close()
        return self.program.returncode

    def stop_all(self):
        """Ends every process the scenario started (each with its process group): SIGTERM, then
        SIGKILL for what is left after a moment."""
        if self.x_thread:
            self.x_thread.join(30)
        self.probe.close()
        for _, process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        deadline = time.monotonic() + 3
        for _, process in reversed(self.processes):
            try:
                process.wait(max(0.05, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                pass
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
            try:
                process.wait(2)
            except subprocess.TimeoutExpired:
                pass

    def remove(self):
        # Every process is gone by now; the scenario leaves nothing behind.
        shutil.rmtree(self.root, ignore_errors=True)

    # waiting -----------------------------------------------------------------------------

    def wait(self, condition, seconds, what):
        """Polls `condition` until it gives a true value, at most `seconds` (scaled for slow
        machines); a Failure names `what` was awaited."""
        deadline = time.monotonic() + seconds * self.slow
        delay = 0.01
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure(f"waited {seconds * self.slow:g} s for {what}")
            time.sleep(delay)
            delay = min(delay * 1.5, 0.1)

    # the probe ---------------------------------------------------------------------------

    def ask(self, question):
        if self.program_ended():
            raise Failure(f"the program ended (code {self.program.returncode}) while "
                          f"the scenario asked {question}")
        try:
            return self.probe.ask(question)
        except Hung as e:
            stack = self.window_thread_stack()
            if stack:
                e.args = (f"{e.args[0]}; where its window thread was: {stack}",)
            raise

    def window_thread_stack(self):
        """Where the program's window thread is now, from gdb when it is installed: a hang is
        named by the stack it was caught in, written to the output folder."""
        gdb = shutil.which("gdb")
        if not gdb or not self.program or self.program.poll() is not None:
            return None
        target = self.out / "failure-stack.txt"
        try:
            result = subprocess.run([gdb, "-p", str(self.program.pid), "-batch", "-nx", "-ex", "thread apply 1 bt"],
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            return None
        target.write_bytes(result.stdout + result.stderr)
        return str(target)

    def windows(self):
        return self.ask({"q": "windows"})

    def shown_windows(self):
        return [w for w in self.windows()["windows"] if w["visible"]]

    def window(self, name):
        """The shown window of that object name or class, or None."""
        for w in self.shown_windows():
            if name in (w["name"], w["class"]):
                return w
        return None

    def widget(self, window, name="", **extra):
        answer = self.ask({"q": "widget", "window": window, "name": name, **extra})
        return answer if answer.get("found") else None

    def wait_window(self, name, seconds=10, what=None):
        return self.wait(lambda: self.window(name), seconds, what or f"the window {name}")

    def wait_window_gone(self, name, seconds=10, what=None):
        self.wait(lambda: self.program_ended() or not self.window(name), seconds,
                  what or f"the window {name} to close")

    def wait_widget(self, window, name, check, seconds=10, what=None, **extra):
        """Until the widget exists and `check(answer)` holds; returns the answer."""
        def ready():
            answer = self.widget(window, name, **extra)
            return answer if answer and check(answer) else None
        return self.wait(ready, seconds, what or f"{window}.{name}")

    def value(self, window, name):
        answer = self.widget(window, name)
        if not answer:
            raise Failure(f"no widget {name} in {window}")
        return answer.get("value")

    def watch(self, sql=None, folders=(), names=None):
        """From now on the probe records each showing of a box or of the main window's notice (or
        of the widgets `names`) with what was true at that moment: when it was (on the clock of
        time.monotonic), whether long work's progress showed, the rows of `sql` on the program's
        database and the files of `folders`."""
        self.ask({"q": "watch", "names": names or WATCHED, "sql": sql or "",
                  "folders": [str(f) for f in folders]})

    def shown(self):
        """The records of the showings watched so far, oldest first."""
        return self.ask({"q": "shown"})["shown"]

    def wait_started(self, seconds=30):
        """Until the main window is active. The start builds the windows and attaches the database
        on the window thread between the splash's answers, which a busy machine (the suite's
        other tests) may stretch past a question's usual bound: the whole start has `seconds`."""
        with self.patience(seconds):
            return self.wait_active("fmMain", seconds)

    def wait_active(self, name, seconds=10):
        """Until the window shows and has the keyboard focus (keys go to the active window)."""
        return self.wait(lambda: (w := self.window(name)) and w["active"] and w, seconds,
                         f"the window {name} to be active")

    # input -------------------------------------------------------------------------------

    def xdotool(self, *args):
        env = self.base_env()
        result = subprocess.run(["xdotool", *map(str, args)], env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=10)
        if result.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))}: {result.stderr.decode(errors='replace')}")

    def click_at(self, x, y, button=1):
        self.xdotool("mousemove", int(x), int(y), "click", button)

    def click_rect(self, rect, button=1):
        x, y, w, h = rect
        place = (x + w // 2, y + h // 2)
        # Two clicks at one place in quick succession are a double click: a second single click
        # there waits out the double-click interval, as a user's would.
        if self.last_click and self.last_click[0] == place:
            left = DOUBLE_CLICK_SECONDS - (time.monotonic() - self.last_click[1])
            if left > 0:
                time.sleep(left)
        self.click_at(*place, button)
        self.last_click = (place, time.monotonic())

    def click(self, window, name, button=1, **extra):
        """A click in the middle of a widget (or of its item, with row, path or tab), once it is
        shown and enabled and its window has settled."""
        def ready():
            answer = self.widget(window, name, **extra)
            if not answer or not answer["visible"] or not answer["enabled"]:
                return None
            if extra and "item" not in answer:
                raise Failure(f"{window}.{name} has no item {extra}")
            return self.on_screen(answer, answer["item"] if extra else answer["inWindow"])

        place = self.wait(ready, 10, f"{window}.{name} to be shown and enabled")
        self.note(f"click {window}.{name} {extra or ''} at {place}")
        self.click_rect(place, button)

    def place(self, window, name, **extra):
        """Where a click on the widget (or its item) would go, once it is shown, enabled and
        settled: for clicks sent in one quick sequence."""
        def ready():
            answer = self.widget(window, name, **extra)
            if not answer or not answer["visible"] or not answer["enabled"]:
                return None
            return self.on_screen(answer, answer["item"] if extra else answer["inWindow"])

        return self.wait(ready, 10, f"{window}.{name} to be shown and enabled")

    def click_quickly(self, *rects, pause=0.01):
        """Clicks in the middle of each rectangle, `pause` seconds apart, in one go."""
        args = []
        for i, (x, y, width, height) in enumerate(rects):
            if i:
                args += ["sleep", str(pause)]
            args += ["mousemove", x + width // 2, y + height // 2, "click", 1]
        self.note(f"clicks at {rects}, {pause} s apart")
        self.xdotool(*args)
        self.last_click = None

    def on_screen(self, answer, rect):
        """A rectangle given in its top-level window (answer["windowXid"]) on the screen, once the
        window has stayed in one place for a tenth of a second. The place comes from the X server:
        the program may not have heard of a move by the window manager."""
        xid = answer.get("windowXid", "0")
        if xid == "0":
            return None
        now = time.monotonic()
        origin = self.window_origin(xid)
        seen = self.origins.get(xid)
        if origin is None:
            return None
        if not seen or seen[0] != origin:
            self.origins[xid] = (origin, now)
            return None
        if now - seen[1] < 0.1:
            return None
        x, y, width, height = rect
        return [origin[0] + x, origin[1] + y, width, height]

    def window_origin(self, xid):
        """Where the X server has the window (xwininfo asks it)."""
        result = subprocess.run(["xwininfo", "-id", xid], env=self.base_env(), stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=10)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode(errors="replace").splitlines():
            if ":" in line:
                key, value = line.split(":", 1)
                values[key.strip()] = value.strip()
        try:
            if values.get("Map State") != "IsViewable":
                return None
            return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        except (KeyError, ValueError):
            return None

    def key(self, *keys, delay=None):
        """Keys to the window that has the keyboard focus."""
        args = ["key", "--clearmodifiers"]
        if delay is not None:
            args += ["--delay", str(delay)]
        self.xdotool(*args, *keys)

    def fill(self, window, name, text):
        """Types `text` into a field in place of what it holds, and checks that it took it."""
        self.click(window, name)
        self.wait_widget(window, name, lambda a: a["focus"], 5, f"{window}.{name} to take the focus")
        self.key("ctrl+a")
        self.type(text)
        self.wait_widget(window, name, lambda a: a.get("value") == text, 5, f"{window}.{name} to read {text!r}")

    def type(self, text):
        self.xdotool("type", "--delay", "5", "--", text)

    def menu(self, *path):
        """Opens a main-menu command through the menu bar: a click on each item of the path, each
        submenu awaited. A submenu that its item's hover opened a moment before may close again
        under the click: the item is clicked again then."""
        for i, name in enumerate(path):
            def placed():
                action = self.ask({"q": "action", "name": name})
                if not action["found"]:
                    return None
                if not action["enabled"]:
                    raise Failure(f"the menu item {name} is disabled")
                return self.on_screen(action, action["inWindow"])

            following = path[i + 1] if i + 1 < len(path) else None
            for attempt in range(3):
                place = self.wait(placed, 10, f"the menu item {name}")
                self.note(f"menu {name} at {place}")
                self.click_rect(place)
                if not following:
                    break
                try:
                    self.wait(lambda: self.ask({"q": "action", "name": following})["found"], 2,
                              f"the menu {name} to open")
                    break
                except Failure:
                    if attempt == 2:
                        raise

    # files and failure output ------------------------------------------------------------

    def screenshot(self, name):
        target = self.out / f"{name}.png"
        try:
            xwd_to_png(self.fb_dir / "Xvfb_screen0", target)
            return target
        except Exception as e:  # a failure report must not fail on its picture
            self.note(f"no screenshot: {e}")
            return None

    def failure_report(self):
        """The screen, the probe's window list and the program's output, written to the output
        folder; returns the lines that name them."""
        lines = []
        shot = self.screenshot("failure-screen")
        if shot:
            lines.append(f"screen: {shot}")
        listing = self.out / "failure-windows.json"
        try:
            if self.program and self.program.poll() is None:
                self.probe.close()
                answer = self.probe.ask({"q": "windows"})
                listing.write_text(json.dumps(answer, indent=1, ensure_ascii=False))
                shown = [f"{w['name'] or '?'} ({w['class']}, \"{w['title']}\"{', modal' if w['modal'] else ''}"
                         f"{', active' if w['active'] else ''})" for w in answer["windows"] if w["visible"]]
                lines.append(f"windows shown: {'; '.join(shown) or 'none'}; active modal: "
                             f"{answer['activeModal'].get('name') or '-'} (list in {listing})")
                for w in answer["windows"]:
                    label = BOX_LABELS.get(w["class"])
                    if w["visible"] and label:
                        text = self.probe.ask({"q": "widget", "window": w["class"], "name": label})
                        lines.append(f"{w['class']} says: {text.get('value')!r}")
            else:
                lines.append("the program was not running")
        except Exception as e:
            lines.append(f"the probe gave no window list: {e}")
        if self.program_log and self.program_log.exists():
            lines.append(f"program output: {self.program_log}")
            tail = self.program_log.read_text(errors="replace").splitlines()[-15:]
            lines += ["  | " + line for line in tail]
        return lines

    # settings file -----------------------------------------------------------------------

    def ini(self):
        path = self.data / "vozlog.ini"
        return read_ini(path) if path.exists() else {}


def set_ini(path, section, key, value):
    """Sets one key of the settings file (while the program is not running), in its section."""
    path = Path(path)
    lines = path.read_text(encoding="utf-8").splitlines() if path.exists() else []
    current = None
    insert_at = None
    for i, raw in enumerate(lines):
        line = raw.strip()
        if line.startswith("[") and line.endswith("]"):
            if current == section.lower() and insert_at is None:
                insert_at = i
            current = line[1:-1].lower()
        elif current == section.lower() and "=" in line and line.split("=", 1)[0].strip().lower() == key.lower():
            lines[i] = f"{key}={value}"
            path.write_text("\n".join(lines) + "\n", encoding="utf-8")
            return
    if current == section.lower() and insert_at is None:
        insert_at = len(lines)
    if insert_at is None:
        lines += [f"[{section}]", f"{key}={value}"]
    else:
        lines.insert(insert_at, f"{key}={value}")
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def drop_section(path, section):
    """Removes a section of the settings file (while the program is not running)."""
    path = Path(path)
    kept = []
    inside = False
    for raw in path.read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if line.startswith("[") and line.endswith("]"):
            inside = line[1:-1].lower() == section.lower()
        if not inside:
            kept.append(raw)
    path.write_text("\n".join(kept) + "\n", encoding="utf-8")


def read_ini(path):
    sections = {}
    section = None
    for raw in Path(path).read_text(encoding="utf-8", errors="replace").splitlines():
        line = raw.strip()
        if line.startswith("[") and line.endswith("]"):
            section = sections.setdefault(line[1:-1].lower(), {})
        elif section is not None and "=" in line:
            key, value = line.split("=", 1)
            section[key.strip().lower()] = value.strip()
    return sections


START = time.monotonic()
# Qt's double-click interval (400 ms) with a margin.
DOUBLE_CLICK_SECONDS = 0.6
# The message boxes and the labels of their texts.
BOX_LABELS = {"TfmAnoNe": "lblDotaz", "TfmInfo": "lblZprava", "TfmWarn": "lblZprava", "TfmError": "lblZprava"}
# What tells the user something, watched by the probe: the boxes, the system's message box and the
# main window's brief notice.
WATCHED = [*BOX_LABELS, "SystemMessage", "InfoPanel"]


# --- helpers shared by the scenarios -----------------------------------------------------------

def base_dir(build):
    """The data folder that the first start leaves (database with one vehicle and one refuelling,
    settings); the other scenarios start from a copy of it."""
    return Path(build).resolve() / "e2e" / "base"


def use_base(w):
    base = base_dir(w.build)
    if not (base / "vozlog.fdb").exists():
        # Run by hand without the first start before: make the base now.
        w.note("no base data folder yet: running first_start to make it")
        run_scenario("first_start", w.build, w.out.parent / "first_start")
        if not (base / "vozlog.fdb").exists():
            raise Failure("first_start did not leave the base data folder")
    w.data.parent.mkdir(parents=True, exist_ok=True)
    shutil.copytree(base, w.data)


def sql(w, statements):
    """Runs SQL statements on the scenario's database with isql-fb, embedded, while the program is
    not running (embedded Firebird opens a file for one process), as the program's user."""
    script = "SET AUTODDL OFF;\n" + statements.strip() + "\nCOMMIT;\n"
    result = subprocess.run(["isql-fb", "-q", "-b", "-ch", "UTF8", "-user", "vozlog", str(w.data / "vozlog.fdb")],
                            input=script.encode(), capture_output=True, env=w.base_env(), timeout=60)
    if result.returncode != 0:
        raise Failure("isql-fb failed: " + (result.stdout + result.stderr).decode(errors="replace"))
    return result.stdout.decode(errors="replace")


def refuellings_block(count):
    """An EXECUTE BLOCK (for a script whose terminator is ^) that gives the first vehicle `count`
    refuellings, one a day from 1 January 1900."""
    return f"""EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE car INTEGER; BEGIN
  SELECT MIN(id) FROM auta INTO :car;
  WHILE (i < {count}) DO BEGIN
    INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna)
    VALUES (gen_id(gid_tankovani, 1), :car, DATEADD(:i DAY TO DATE '1900-01-01'), 10 + :i * 5, 400, 40, 10, 'p');
    i = i + 1;
  END
END^
"""


def start(w, *args):
    """X server, window manager and the program, up to its main window."""
    w.start_x()
    w.start_program(*args)
    return w.wait_started()


# How long a user reads a box before answering it: longer than the long-work runner's delay before
# its progress window shows (400 ms), as a person's reading is.
READING_SECONDS = 1.0


def read_box(w, box, seconds=10, reading=READING_SECONDS):
    """Waits for the box and reads it for a moment, as a user would."""
    shown = w.wait_window(box, seconds, f"the box {box}")
    time.sleep(reading)
    return shown


def answer_box(w, box, button, seconds=10, reading=READING_SECONDS):
    """A message box: waits for it, reads it (`reading` seconds), answers it with a real click on
    `button` and waits until it has gone (that box: another of its kind may follow). A box that
    another modal window covers takes no input: that is named."""
    shown = read_box(w, box, seconds, reading)
    w.click(box, button)

    def gone():
        if w.program_ended():
            return True
        now = w.window(box)
        return not now or now["xid"] != shown["xid"]

    try:
        w.wait(gone, 5, f"the box {box} to close after a click on {button}")
    except Failure:
        modal = w.windows()["activeModal"]
        raise Failure(f"the box {box} took no input: a click on {button} left it open; the active modal "
                      f"window is {modal.get('name') or modal.get('class') or 'none'}")


def box_text(w, box):
    return w.value(box, BOX_LABELS[box])


def record_text(record):
    """What a watched box or notice said when it showed."""
    texts = record["texts"]
    return texts.get(BOX_LABELS.get(record["class"]) or record["name"], texts.get("qt_msgbox_label"))


def says(text, expected):
    """Whether a box's text is the expected one: a string, or a pattern for what differs from one
    run to the next (a time, a temporary folder)."""
    if isinstance(expected, re.Pattern):
        return text is not None and expected.fullmatch(text) is not None
    return text == expected


def told(w, text, after=0):
    """The record of the first box or notice that said `text` (a string or a pattern) since the
    record numbered `after`."""
    records = [r for r in w.shown() if r["n"] > after]
    found = next((r for r in records if says(record_text(r), text)), None)
    if not found:
        raise Failure(f"nothing said {text!r}; what showed: {[record_text(r) for r in records]}")
    return found


def last_told(w):
    """The number of the last record of a box or notice (0 before any)."""
    records = w.shown()
    return records[-1]["n"] if records else 0


def expect_told_after_work(w, text, effect, what, after=0):
    """The box or notice that said `text` showed only once its work had returned: no progress of
    long work showed any more, and the work's effect was there: `effect(record)` held on the rows
    of the watch's query and the files of its folders as they were at that moment."""
    record = told(w, text, after)
    if record["progress"]:
        raise Failure(f"{text!r} showed while the progress of its work still showed")
    if "sqlError" in record:
        raise Failure(f"the probe could not read the database when {text!r} showed: {record['sqlError']}")
    if not effect(record):
        raise Failure(f"{text!r} showed before {what}: the database then gave {record.get('sql')}, "
                      f"the folders held {record.get('folders')}")
    return record


def stored(record):
    """The single value of the watch's query when the record was made."""
    return record["sql"][0][0] if record.get("sql") else None


def exit_program(w, seconds=15):
    w.menu("mmHlavni", "mmKonec")
    code = w.wait_program_end(seconds, "the program to end after File > Exit")
    if code != 0:
        raise Failure(f"the program ended with code {code}")


# --- scenarios ---------------------------------------------------------------------------------

def first_start(w):
    """A fresh home: the language choice (English, shown twice on a first start), the "No database
    was found" window, New; a vehicle in Vehicle management; a refuelling through the editor; the
    main list shows it; File > Exit writes the settings. Leaves the base data folder."""
    w.start_x()
    w.start_program()
    choices = 0
    while not w.window("TfmNeniDB"):
        w.wait(lambda: w.window("TfmVyberJazyka") or w.window("TfmNeniDB"), 15,
               "the language choice or the no-database window")
        if w.window("TfmVyberJazyka"):
            choices += 1
            if choices > 2:
                raise Failure("the language choice keeps coming back")
            shown = w.wait_active("TfmVyberJazyka")
            languages = w.widget("TfmVyberJazyka", "FileListBox1")
            english = [r[0] for r in languages["rows"]].index("english.lng")
            w.click("TfmVyberJazyka", "FileListBox1", row=english)
            w.click("TfmVyberJazyka", "btPokracovat")
            w.wait(lambda: not (x := w.window("TfmVyberJazyka")) or x["xid"] != shown["xid"], 10,
                   "the language choice to close")
    if w.ini().get("lokalizace", {}).get("jazyk") != "english":
        raise Failure(f"the language choice wrote {w.ini().get('lokalizace')}")
    w.wait_active("TfmNeniDB")
    heading = w.value("TfmNeniDB", "lblNadpis")
    if heading != w.texts("Dialogs", "dlgNoDBNoDBFound"):
        raise Failure(f"the no-database window says {heading!r}")
    w.click("TfmNeniDB", "btNovaDB")
    # The new database is created and filled on the window thread, as the start does.
    with w.patience(60):
        w.wait_active("fmMain", 60)

    w.menu("mmNastroje", "mmSpravaVozidel")
    w.wait_active("TfmVozidla")
    w.fill("TfmVozidla", "ledNazev", "Test car")
    w.key("Return")  # Save, wherever the focus is
    w.wait_widget("TfmVozidla", "lvVozidla", lambda a: [r[0] for r in a["rows"]] == ["Test car"], 10,
                  "the new vehicle in the list")
    w.key("Escape")
    w.wait_window_gone("TfmVozidla")
    w.wait_widget("fmMain", "cboAuto", lambda a: a["value"] == "Test car", 10, "the vehicle chosen")

    w.menu("mmUpravy", "mmNovyZaznam")
    w.wait_active("TfmTankovani")
    for field, text in (("ledTachometr", "1000"), ("ledCena", "900"), ("ledLitru", "45"),
                        ("ledCenaZaLitr", "20")):
        w.fill("TfmTankovani", field, text)
    w.key("Return")  # Save
    w.wait_window_gone("TfmTankovani")
    rows = w.wait_widget("fmMain", "VSTS", lambda a: a["value"] == 1, 10, "the refuelling in the main list")["rows"]
    if rows[0][0] != "1,000" or rows[0][2] != "45":
        raise Failure(f"the main list shows {rows}")

    exit_program(w)
    ini = w.ini()
    for section, key in (("okno", "width"), ("okno", "stav"), ("vozidla", "zvolenevozidlo"),
                         ("sloupcetankovani", "pocetsloupcu")):
        if key not in ini.get(section, {}):
            raise Failure(f"the settings lack [{section}] {key} after the exit: {ini}")

    base = base_dir(w.build)
    fresh = base.with_name("base.new")
    shutil.rmtree(fresh, ignore_errors=True)
    shutil.copytree(w.data, fresh)
    shutil.rmtree(base, ignore_errors=True)
    fresh.rename(base)


# --- keys of the list windows ------------------------------------------------------------------

# A few records of every kind for vehicle 1 (the base's "Test car") and the shared code lists.
RECORDS = """
INSERT INTO pozice (id, nazev) VALUES (gen_id(gid_pozice,1), 'Clerk');
INSERT INTO pozice (id, nazev) VALUES (gen_id(gid_pozice,1), 'Manager');
INSERT INTO kategorie_firem (id, nazev) VALUES (gen_id(gid_kategorie_firem,1), 'Garage');
INSERT INTO kategorie_firem (id, nazev) VALUES (gen_id(gid_kategorie_firem,1), 'Insurer');
INSERT INTO ridicaky (id, skupina, popis) VALUES (gen_id(gid_ridicaky,1), 'B', 'Cars');
INSERT INTO ridicaky (id, skupina, popis) VALUES (gen_id(gid_ridicaky,1), 'C', 'Lorries');
INSERT INTO ridici (id, jmeno, prijmeni) VALUES (gen_id(gid_ridici,1), 'Anna', 'First');
INSERT INTO ridici (id, jmeno, prijmeni) VALUES (gen_id(gid_ridici,1), 'Bert', 'Second');
INSERT INTO firmy (id, nazev) VALUES (gen_id(gid_firmy,1), 'Fleet Ltd');
INSERT INTO firmy (id, nazev) VALUES (gen_id(gid_firmy,1), 'Tyres Ltd');
INSERT INTO kontakty (id, jmeno, prijmeni) VALUES (gen_id(gid_kontakty,1), 'Carl', 'Contact');
INSERT INTO kontakty (id, jmeno, prijmeni) VALUES (gen_id(gid_kontakty,1), 'Dora', 'Contact');
INSERT INTO typy_prijmu (id, popis) VALUES (gen_id(gid_typy_prijmu,1), 'Rent');
INSERT INTO vydaje (id, aid, popis, cena, datum, typ) VALUES (gen_id(gid_vydaje,1), 1, 'Wipers', 300, '2024-03-01', 1);
INSERT INTO vydaje (id, aid, popis, cena, datum, typ) VALUES (gen_id(gid_vydaje,1), 1, 'Wash', 100, '2024-04-01', 1);
INSERT INTO prijmy (id, aid, popis, cena, datum, typ) VALUES (gen_id(gid_prijmy,1), 1, 'Lent out', 500, '2024-03-05', 1);
INSERT INTO prijmy (id, aid, popis, cena, datum, typ) VALUES (gen_id(gid_prijmy,1), 1, 'Lent again', 600, '2024-04-05', 1);
INSERT INTO jizdy (id, aid, rid, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil, odkud, kam, ucel_jizdy, typ_jizdy) VALUES (gen_id(gid_jizdy,1), 1, 2, '2024-03-01 08:00', '2024-03-01 09:00', 1000, 1050, 'Home', 'Office', 'Work', 0);
INSERT INTO jizdy (id, aid, rid, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil, odkud, kam, ucel_jizdy, typ_jizdy) VALUES (gen_id(gid_jizdy,1), 1, 2, '2024-03-02 08:00', '2024-03-02 09:00', 1050, 1100, 'Office', 'Home', 'Work', 0);
INSERT INTO doklady_jizdy (id, aid, rid, datum_vydeje, cislo_dokladu, tachometr_start, tachometr_cil, odkud, kam, ucel_jizdy, typ_jizdy) VALUES (gen_id(gid_doklady_jizdy,1), 1, 2, '2024-03-01 08:00', 1, 1000, 1050, 'Home', 'Office', 'Work', 0);
INSERT INTO doklady_jizdy (id, aid, rid, datum_vydeje, cislo_dokladu, tachometr_start, tachometr_cil, odkud, kam, ucel_jizdy, typ_jizdy) VALUES (gen_id(gid_doklady_jizdy,1), 1, 2, '2024-03-02 08:00', 2, 1050, 1100, 'Office', 'Home', 'Work', 0);
INSERT INTO udrzba (id, aid, tachometr, datum, hlidat, opakovat, popis) VALUES (gen_id(gid_udrzba,1), 1, 900, '2024-01-01', 0, 0, 'Oil change');
INSERT INTO udrzba (id, aid, tachometr, datum, hlidat, opakovat, popis) VALUES (gen_id(gid_udrzba,1), 1, 950, '2024-02-01', 0, 0, 'Brakes');
INSERT INTO pneu (id, aid, datum, tachometr, typ_pneu, poznamka) VALUES (gen_id(gid_pneu,1), 1, '2024-01-01', 900, 0, 'Winter');
INSERT INTO pneu (id, aid, datum, tachometr, typ_pneu, poznamka) VALUES (gen_id(gid_pneu,1), 1, '2024-04-01', 1100, 1, 'Summer');
INSERT INTO poznamky (id, aid, datum, poznamka) VALUES (gen_id(gid_poznamky,1), 1, '2024-01-01', 'First note');
INSERT INTO poznamky (id, aid, datum, poznamka) VALUES (gen_id(gid_poznamky,1), 1, '2024-02-01', 'Second note');
INSERT INTO vymena_tacho (id, aid, datum, tacho_stare, tacho_nove) VALUES (gen_id(gid_vymena_tacho,1), 1, '2023-01-01', 500, 0);
INSERT INTO body (id, datum, body, nazev) VALUES (gen_id(gid_body,1), '2024-01-01', 10, 'Card');
INSERT INTO body (id, datum, body, nazev) VALUES (gen_id(gid_body,1), '2024-02-01', 20, 'Card');
"""


def start_with_records(w, language=None, more="", locale=None):
    use_base(w)
    if locale:
        w.locale = locale
    sql(w, RECORDS + more)
    # The start's due check would open the maintenance window over the main window.
    set_ini(w.data / "vozlog.ini", "vozidla", "UpozornitPriStartu", "0")
    if language:
        set_ini(w.data / "vozlog.ini", "lokalizace", "jazyk", language)
    start(w)


def rows(w, window, view):
    answer = w.widget(window, view)
    if not answer:
        raise Failure(f"no list {view} in {window}")
    return answer["rows"]


def describe_keys(events):
    if not events:
        return "no key at all"
    return ", ".join(f"{e['type']} {e['key']} in {e['widget'] or e['class']}" for e in events)


def after_key(w, window, key, condition, what, seconds=3):
    """Sends `key` to the active window and waits until `condition` holds; a key that does
    nothing is named with what the program received of it (by the key log's numbers: the log keeps
    only its last entries)."""
    serial = key_serial(w)
    w.key(key)
    try:
        return w.wait(condition, seconds, what)
    except Failure:
        raise KeyDidNothing(f"{key} did nothing in {window}: {what} did not happen "
                            f"(the program received {describe_keys(keys_after(w, serial))})")


def select_row(w, window, view, row):
    answer = w.widget(window, view)
    if answer and answer["currentRow"] == row and answer["selectedRows"] == 1 and answer["focus"]:
        return
    w.click(window, view, row=row)
    w.wait_widget(window, view, lambda a: a["currentRow"] == row and a["focus"], 5,
                  f"row {row} of {window}.{view} to be chosen")


def opens(editor, closing_key="Escape"):
    """The key opens the editor `editor`, which the closing key closes again."""
    def step(w, window, view, key):
        after_key(w, window, key, lambda: (x := w.window(editor)) and x["active"], f"the editor {editor} to open")
        w.key(closing_key)
        w.wait_window_gone(editor)
        w.wait_active(window)
    step.needs_row = True
    return step


def opens_menu(menu):
    """The key pops up the menu `menu`; Esc closes it."""
    def step(w, window, view, key):
        after_key(w, window, key, lambda: w.windows()["activePopup"].get("name") == menu,
                  f"the menu {menu} to pop up")
        w.key("Escape")
        w.wait(lambda: not w.windows()["activePopup"], 5, f"the menu {menu} to close")
    step.needs_row = False
    return step


def deletes():
    """The key asks whether to delete the chosen row; Yes (a click) deletes it."""
    def step(w, window, view, key):
        count = len(rows(w, window, view))
        after_key(w, window, key, lambda: w.window("TfmAnoNe"), "the question whether to delete")
        answer_box(w, "TfmAnoNe", "btAno", reading=0)
        w.wait(lambda: len(rows(w, window, view)) == count - 1, 10, f"a row fewer in {window}")
        w.wait_active(window)
    step.needs_row = True
    return step


def reloads():
    """The key reloads the list: the chosen row is chosen no more."""
    def step(w, window, view, key):
        after_key(w, window, key, lambda: w.widget(window, view)["selectedRows"] == 0,
                  f"{window}.{view} to reload")
    step.needs_row = True
    return step


def saves(field, text):
    """Typed into `field`, the key saves a new row with it."""
    def step(w, window, view, key):
        before = rows(w, window, view)
        w.fill(window, field, text)
        after_key(w, window, key, lambda: len(rows(w, window, view)) == len(before) + 1,
                  f"a new row in {window} after typing {text!r}")
        added = [r for r in rows(w, window, view) if r not in before]
        step.added = rows(w, window, view).index(added[0]) if added else 0
    step.needs_row = False
    return step


def deletes_saved():
    """The row the previous step saved, chosen, is deleted by the key after a Yes."""
    def step(w, window, view, key):
        select_row(w, window, view, getattr(step.after, "added", 0))
        count = len(rows(w, window, view))
        after_key(w, window, key, lambda: w.window("TfmAnoNe"), "the question whether to delete")
        answer_box(w, "TfmAnoNe", "btAno", reading=0)
        w.wait(lambda: len(rows(w, window, view)) == count - 1, 10, f"a row fewer in {window}")
    step.needs_row = False
    return step


def closes():
    def step(w, window, view, key):
        after_key(w, window, key, lambda: not w.window(window), f"{window} to close")
    step.needs_row = False
    return step


class KeyDidNothing(Failure):
    """A key left the window as it was: the next key can still be tried."""


def recover(w, window):
    """After a failed step: the boxes, pop-ups and editors it left open are closed with Esc (their
    own key, on its press), so that the list window is on top again."""
    for _ in range(4):
        shown = w.windows()
        if shown["activePopup"]:
            w.key("Escape")
        elif (modal := shown["activeModal"].get("class")) and modal != window:
            w.key("Escape")
            w.wait(lambda: w.windows()["activeModal"].get("class") != modal, 5, f"{modal} to close")
        else:
            return


def check_keys(w, windows):
    """Opens each list window from the main menu and checks its keys, one after another. A key
    that does nothing is noted and the next key tried; a window whose step failed otherwise is
    closed by its Close button. So one run tells about every window and key; the scenario fails at
    the end naming them all."""
    failures = []
    for menu, window, view, steps in windows:
        w.wait_active("fmMain")
        w.menu(*menu)
        w.wait_active(window)
        previous = None
        for key, step in steps:
            try:
                if getattr(step, "needs_row", False):
                    select_row(w, window, view, 0)
                step.after = previous
                step(w, window, view, key)
                previous = step
            except Hung:
                raise
            except Failure as e:
                failures.append(f"{window}: {e}")
                w.note(f"noted: {window}: {e}")
                w.screenshot(f"failure-{window}-{key}")
                recover(w, window)
                if not isinstance(e, KeyDidNothing):
                    break
        if w.window(window):
            w.click(window, "btZavrit")
            w.wait_window_gone(window)
    if failures:
        raise Failure("keys that failed:\n  " + "\n  ".join(failures))


OFFICE = ("mmNastroje", "mmKancelar")
FINANCE = ("mmNastroje", "mmFinance")
VEHICLE = ("mmNastroje", "mmVozidlo")
OTHER = ("mmNastroje", "mmOstatni")


def keys_office(w):
    """The office window with drivers, contacts and companies: Ins opens the new-record editor,
    Enter and F2 the editor of the chosen row, Del deletes it after a question, Esc closes."""
    start_with_records(w)
    office = "TfmKancelar"
    check_keys(w, [
        (OFFICE + ("mmRidici",), office, "lvKancelar",
         [("Insert", opens("TfmRidiciEdit")), ("Return", opens("TfmRidiciEdit")), ("F2", opens("TfmRidiciEdit")),
          ("Delete", deletes()), ("Escape", closes())]),
        (OFFICE + ("mmKontakty",), office, "lvKancelar",
         [("Insert", opens("TfmKontaktyEdit")), ("Return", opens("TfmKontaktyEdit")), ("Delete", deletes()),
          ("Escape", closes())]),
        (OFFICE + ("mmFirmy",), office, "lvKancelar",
         [("Insert", opens("TfmFirmyEdit")), ("F2", opens("TfmFirmyEdit")), ("Delete", deletes()),
          ("Escape", closes())]),
    ])


def code_list(menu, window, view, field, text):
    """A code list's keys: Enter saves the typed entry, Del deletes it (chosen) after a question,
    Esc closes."""
    return (menu, window, view, [("Return", saves(field, text)), ("Delete", deletes_saved()), ("Escape", closes())])


def keys_office_code_lists(w):
    """The office's code lists: company categories, positions and licence groups."""
    start_with_records(w)
    check_keys(w, [
        code_list(OFFICE + ("mmKategorieFirem",), "TfmKatgPozice", "lvSeznam", "ledNazev", "Dealer"),
        code_list(OFFICE + ("mmPozice",), "TfmKatgPozice", "lvSeznam", "ledNazev", "Driver"),
        code_list(OTHER + ("mmSkupinyRO",), "TfmSkupinyRO", "lvSeznam", "ledSkupina", "T"),
    ])


def keys_other_code_lists(w):
    """The refuellings' code lists (petrol stations, fuel names, fidelity points) and the
    expenditure and income categories."""
    start_with_records(w)
    check_keys(w, [
        code_list(OTHER + ("mmPumpy",), "TfmPumpy", "lvPumpy", "ledNazevPumpy", "Corner station"),
        code_list(OTHER + ("mmPaliva",), "TfmPaliva", "lvPaliva", "ledNazevPaliva", "Biogas"),
        code_list(OTHER + ("mmVernostniBody",), "TfmBody", "lvBody", "ledBody", "15"),
        code_list(FINANCE + ("mmKatVydaju",), "TfmKategorie", "lvKategorie", "ledNazevKategorie", "Parking"),
        code_list(FINANCE + ("mmKatPrijmu",), "TfmKategorie", "lvKategorie", "ledNazevKategorie", "Lending"),
    ])


def keys_ledgers(w):
    """Expenditures and incomes: Ins opens the editor of a new entry, F14 the chosen entry's, Del
    deletes the chosen entry after a question, F5 reloads, Esc closes."""
    start_with_records(w)

    def ledger(item, window, view, editor):
        return (FINANCE + (item,), window, view,
                [("Insert", opens(editor)), ("F14", opens(editor)), ("F5", reloads()), ("Delete", deletes()),
                 ("Escape", closes())])

    check_keys(w, [ledger("mmVydaje", "TfmVydaje", "lvVydaje", "TfmVydajeEdit"),
                   ledger("mmPrijmy", "TfmPrijmy", "lvPrijmy", "TfmPrijmyEdit")])


def keys_trips(w):
    """The trip book (Ins pops up the New menu, Enter and F2 edit the chosen trip, Del deletes it,
    F5 reloads, Esc closes) and the trip documents (the same, Ins opens the editor). The trip
    documents are in the menu of the Czech language only, so the program speaks Czech here."""
    start_with_records(w, language="czech")
    check_keys(w, [
        (VEHICLE + ("mmKnihaJizd",), "TfmJizdy", "VSTS",
         [("Insert", opens_menu("PopupMenu4")), ("Return", opens("TfmJizdyEdit")), ("F2", opens("TfmJizdyEdit")),
          ("F5", reloads()), ("Delete", deletes()), ("Escape", closes())]),
        (VEHICLE + ("mmDokladyJizd",), "TfmDokladyJizdy", "lvDokladyJizdy",
         [("Insert", opens("TfmJizdyDokladyEdit")), ("Return", opens("TfmJizdyDokladyEdit")),
          ("F2", opens("TfmJizdyDokladyEdit")), ("F5", reloads()), ("Delete", deletes()), ("Escape", closes())]),
    ])


def keys_as_typed(*text):
    """xdotool's names of the keys that type `text`."""
    names = {".": "period", ":": "colon", "/": "slash", " ": "space"}
    return [names.get(c, c) for c in "".join(text)]


def expect_date_typed(w, window, field, expected, typed, focus=None):
    """The field holds the date or time typed, and the keyboard went on to `focus`."""
    expect_field(w, window, field, expected, typed)
    if focus:
        w.wait_widget(window, focus, lambda a: a["focus"], 5, f"the keyboard in {window}.{focus} after {typed}")
    if w.window("TfmWarn"):
        raise Failure(f"typed {typed}: a warning showed: {box_text(w, 'TfmWarn')!r}")


def typed_dates(w):
    """Dates and times typed as people write them, under the Czech locale (dd.MM.yyyy), with real
    keys 5 ms apart right after the key that opens the editor: with their separators, without
    leading zeros, over the selected day and after Ctrl+A, in the refuelling, ledger, trip and
    trip document editors. Each is the date typed; Tab goes to the next field; a date that does
    not exist is refused with the field's warning and the field keeps its date."""
    start_with_records(w, language="czech", locale="cs_CZ.UTF-8")
    # The refuelling editor opens with its day selected; Tab takes the date and the odometer
    # gets what follows.
    select_row(w, "fmMain", "VSTS", 0)
    typed = "Ins 05.01.2026 Tab 600"
    type_ahead(w, 5, "Insert", *keys_as_typed("05.01.2026"), "Tab", "6", "0", "0")
    w.wait_active("TfmTankovani")
    expect_date_typed(w, "TfmTankovani", "dtpDatum", "2026-01-05", typed)
    expect_field(w, "TfmTankovani", "ledTachometr", "600", typed)
    w.click("TfmTankovani", "dtpDatum")
    typed = "Ctrl+A 6.1.2026 Tab"
    type_ahead(w, 5, "ctrl+a", *keys_as_typed("6.1.2026"), "Tab")
    expect_date_typed(w, "TfmTankovani", "dtpDatum", "2026-01-06", typed, focus="ledTachometr")
    # 31 November is no date: the warning names it, the field keeps its date and the keyboard.
    w.click("TfmTankovani", "dtpDatum")
    type_ahead(w, 5, "ctrl+a", *keys_as_typed("31.11.2026"), "Tab")
    read_box(w, "TfmWarn")
    shown = box_text(w, "TfmWarn")
    if "„31.11.2026“" not in shown:
        raise Failure(f"31.11.2026 Tab: the warning reads {shown!r}")
    w.key("Return")
    w.wait_window_gone("TfmWarn")
    expect_date_typed(w, "TfmTankovani", "dtpDatum", "2026-01-06", "31.11.2026 Tab", focus="dtpDatum")
    close_editor(w, "TfmTankovani", "fmMain")
    # The ledger editor after Ctrl+A.
    w.menu(*FINANCE, "mmVydaje")
    w.wait_active("TfmVydaje")
    select_row(w, "TfmVydaje", "lvVydaje", 0)
    type_ahead(w, 5, "Insert")
    w.wait_active("TfmVydajeEdit")
    w.click("TfmVydajeEdit", "dtpDatum")
    type_ahead(w, 5, "ctrl+a", *keys_as_typed("31.12.2027"), "Tab")
    expect_date_typed(w, "TfmVydajeEdit", "dtpDatum", "2027-12-31", "Ctrl+A 31.12.2027 Tab")
    close_editor(w, "TfmVydajeEdit", "TfmVydaje")
    w.key("Escape")
    w.wait_window_gone("TfmVydaje")
    # The trip editor's arrival and a trip document's issue time.
    w.menu(*VEHICLE, "mmKnihaJizd")
    w.wait_active("TfmJizdy")
    select_row(w, "TfmJizdy", "VSTS", 0)
    type_ahead(w, 5, "Return")
    w.wait_active("TfmJizdyEdit")
    w.click("TfmJizdyEdit", "dtpDatumPrijezdu")
    type_ahead(w, 5, "ctrl+a", *keys_as_typed("2.11.2026"), "Tab", "ctrl+a", *keys_as_typed("09:30:00"), "Tab")
    expect_date_typed(w, "TfmJizdyEdit", "dtpDatumPrijezdu", "2026-11-02", "Ctrl+A 2.11.2026 Tab")
    expect_date_typed(w, "TfmJizdyEdit", "dtpCasPrijezdu", "09:30:00", "Ctrl+A 09:30:00 Tab")
    close_editor(w, "TfmJizdyEdit", "TfmJizdy")
    w.key("Escape")
    w.wait_window_gone("TfmJizdy")
    w.menu(*VEHICLE, "mmDokladyJizd")
    w.wait_active("TfmDokladyJizdy")
    type_ahead(w, 5, "Insert")
    w.wait_active("TfmJizdyDokladyEdit")
    w.click("TfmJizdyDokladyEdit", "dtpCasVydeje")
    type_ahead(w, 5, "ctrl+a", *keys_as_typed("8:00:00"), "Tab")
    expect_date_typed(w, "TfmJizdyDokladyEdit", "dtpCasVydeje", "08:00:00", "Ctrl+A 8:00:00 Tab")
    close_editor(w, "TfmJizdyDokladyEdit", "TfmDokladyJizdy")


def keys_on_press(w):
    """The windows whose keys act on their press: maintenance (Ins, Enter, F2, Del, Esc), tyres
    (Enter saves, Del deletes, Esc closes), notes and the odometer replacement (Esc closes).
    Vehicle management's Enter and Esc are part of first_start."""
    start_with_records(w)
    check_keys(w, [
        (VEHICLE + ("mmUdrzba",), "TfmUdrzba", "lvSeznamUdr",
         [("Insert", opens("TfmUdrzbaEdit")), ("Return", opens("TfmUdrzbaEdit")), ("F2", opens("TfmUdrzbaEdit")),
          ("Delete", deletes()), ("Escape", closes())]),
        (VEHICLE + ("mmVymenaPneu",), "TfmPneu", "lvPneu",
         [("Return", saves("ledTachometr", "1200")), ("Delete", deletes_saved()), ("Escape", closes())]),
        (VEHICLE + ("mmPoznamky",), "TfmPoznamky", "lvPoznamky", [("Escape", closes())]),
        (VEHICLE + ("mmVymenaTacho",), "TfmVymenaTacho", "", [("Escape", closes())]),
    ])


# --- long work and its boxes ------------------------------------------------------------------

PROGRESS = "LongWorkProgress"


def refuelling_csv(path, count, after=0):
    """A valid file of `count` refuellings of one vehicle without any before them: date (several a
    day, from 1 January 2000), odometer, total price and volume. `after` refuellings of the same
    series come before them (so that a second file follows a first one)."""
    first = datetime.date(2000, 1, 1)
    with open(path, "w", encoding="utf-8") as out:
        for i in range(after, after + count):
            day = first + datetime.timedelta(days=i // 20)
            out.write(f"{day.day}.{day.month:02d}.{day.year},{1000 + i * 10},{50 + i % 7}.00,{30 + i % 5}.00\n")


def choose_file(w, owner, button, path):
    """The file dialog that `button` opens: the path typed into its file name and Enter."""
    w.click(owner, button)
    w.wait_active("QFileDialog")
    w.wait_widget("QFileDialog", "fileNameEdit", lambda a: a["focus"], 5, "the file dialog's name field")
    w.type(str(path))
    w.key("Return")
    w.wait_window_gone("QFileDialog")


def assign_columns(w, window, grid, items):
    """Through the grid's pop-up menu: column n of the file holds the field of items[n]."""
    for column, item in enumerate(items):
        # The right click chooses the cell too.
        w.click(window, grid, button=3, row=1, column=column)
        w.wait(lambda: w.windows()["activePopup"].get("name") == "PopupMenu1", 5, "the column menu")
        w.menu(item)
        w.wait(lambda: not w.windows()["activePopup"], 5, "the column menu to close")


def open_refuelling_import(w, path):
    w.menu("mmHlavni", "mmImport", "mmImportCSV")
    w.wait_active("TfmImportCSV")
    choose_file(w, "TfmImportCSV", "BitBtn1", path)
    w.wait_widget("TfmImportCSV", "SG1", lambda a: a["value"] == 2, 10, "the file's first line in the grid")
    assign_columns(w, "TfmImportCSV", "SG1", ["Datum1", "Tachometr1", "Cena1", "Litry1"])


def main_list_count(w):
    return w.widget("fmMain", "VSTS")["value"]


def start_for_import(w):
    use_base(w)
    # The imported refuellings are the vehicle's only ones.
    sql(w, "DELETE FROM tankovani;")
    start(w)


def import_end_text(w, rows):
    """The one box at the end of an import: what its backup made, then how many rows it stored
    (grouped as the locale writes numbers)."""
    count = "".join(re.escape(c) if c.isdigit() else "[,.\u00a0\u202f ]?" for c in f"{rows:,}")
    text = w.texts("Dialogs", "DBBackupCreated") + "\n" + w.texts("Dialogs", "dlgICSVImported", "@ROWS@")
    return re.compile(re.escape(text).replace("@ROWS@", count))


def import_csv_small(w):
    """File > Import > From CSV of a 5-row file: one box at the end, once the whole import has
    returned (its 5 refuellings stored), says that the backup was made and that 5 rows were
    imported; it takes a click on OK, and the import completes."""
    start_for_import(w)
    path = w.home / "five.csv"
    refuelling_csv(path, 5)
    open_refuelling_import(w, path)
    w.watch(sql="SELECT COUNT(*) FROM tankovani")
    w.click("TfmImportCSV", "btImport")
    w.wait_window("TfmInfo", 15, "the box of the import's end")
    end = import_end_text(w, 5)
    if not says(box_text(w, "TfmInfo"), end):
        raise Failure(f"the box says {box_text(w, 'TfmInfo')!r}")
    expect_told_after_work(w, end, lambda r: stored(r) == "5", "the 5 refuellings were stored")
    answer_box(w, "TfmInfo", "btOk")
    w.wait_window_gone("TfmImportCSV", 30, "the import to complete")
    w.wait(lambda: main_list_count(w) == 5, 10, "the 5 refuellings in the main list")
    backups = list((w.data / "backup").iterdir())
    if not backups:
        raise Failure("the import made no backup")


def expect_stopped_quietly(w, after=0, line=None):
    """After a stop: no box followed it, and the main window said that nothing was changed (or
    `line`)."""
    stopped = line or w.texts("Dialogs", "WorkStoppedNothingChanged")
    records = [r for r in w.shown() if r["n"] > after]
    boxes = [record_text(r) for r in records if r["name"] != "InfoPanel"]
    if boxes:
        raise Failure(f"the stopped work was followed by {boxes}")
    if not any(record_text(r) == stopped for r in records):
        raise Failure(f"the main window did not say {stopped!r} after the stop; it said "
                      f"{[record_text(r) for r in records]}")


def import_csv_large(w):
    """The import of a 30,000-row file, whose progress shows first: cancelled from its progress,
    it stores nothing, tells nothing of its backup, the main window says that nothing was changed
    and the import window is back; started again, the box of its end (the backup made, the rows
    imported) shows once every row is stored and the progress has gone, is answered by Enter, and
    the import completes."""
    start_for_import(w)
    path = w.home / "large.csv"
    rows_in_file = 30_000
    refuelling_csv(path, rows_in_file)
    open_refuelling_import(w, path)
    w.watch(sql="SELECT COUNT(*) FROM tankovani")

    w.click("TfmImportCSV", "btImport")
    w.wait_window(PROGRESS, 15, "the progress of the import")
    w.click(PROGRESS, "btCancel")
    w.wait_window_gone(PROGRESS, 60, "the cancelled import to stop")
    w.wait_active("TfmImportCSV")
    # Whatever the stop had still to tell would show now.
    time.sleep(READING_SECONDS)
    expect_stopped_quietly(w)
    if main_list_count(w) != 0:
        raise Failure(f"the cancelled import stored {main_list_count(w)} refuellings")

    after = last_told(w)
    w.click("TfmImportCSV", "btImport")
    w.wait_window(PROGRESS, 15, "the progress of the import")
    read_box(w, "TfmInfo", 60)
    expect_told_after_work(w, import_end_text(w, rows_in_file), lambda r: stored(r) == str(rows_in_file),
                           f"the {rows_in_file} refuellings were stored", after)
    w.key("Return")
    try:
        w.wait(lambda: not w.window("TfmInfo"), 5, "the box to close on Enter")
    except Failure:
        modal = w.windows()["activeModal"]
        raise Failure(f"the box TfmInfo took no input: Enter left it open; the active modal window is "
                      f"{modal.get('name') or 'none'}")
    w.wait_window_gone("TfmImportCSV", 120, "the import to complete")
    # The main list loads the new rows on the window thread.
    with w.patience(30):
        w.wait(lambda: main_list_count(w) == rows_in_file, 60, f"the {rows_in_file} refuellings in the main list")


def import_check_unreadable(w):
    """Check it in the CSV import on a file that can no longer be read (it became a folder after
    its preview): the error box says that the data could not be read from the file, and why; it
    takes a click on OK and the import window stays usable."""
    start_for_import(w)
    path = w.home / "gone.csv"
    refuelling_csv(path, 5)
    open_refuelling_import(w, path)
    path.unlink()
    path.mkdir()
    w.click("TfmImportCSV", "btTest")
    w.wait_window("TfmError", 15, "the box that the file cannot be read")
    # The reason: the file error's class and Qt's text for a folder opened as a file.
    expected = (w.texts("Dialogs", "dlgICSVCantObtainCSVData") +
                w.texts("Dialogs", "ReasonErrorDescription", "EInOutError", "file to open is a directory") +
                w.texts("Dialogs", "dlgICSVCheckSettings"))
    if box_text(w, "TfmError") != expected:
        raise Failure(f"the box says {box_text(w, 'TfmError')!r}, not {expected!r}")
    answer_box(w, "TfmError", "btOk")
    w.wait_active("TfmImportCSV", 10)
    w.click("TfmImportCSV", "btStorno")
    w.wait_window_gone("TfmImportCSV")


def work_done(w, seconds, what):
    """Until no progress window and no modal window shows, and the main window takes input again."""
    def done():
        shown = w.windows()
        main = next((x for x in shown["windows"] if x["name"] == "fmMain"), None)
        return (not any(x["name"] == PROGRESS for x in shown["windows"]) and not shown["activeModal"]
                and main and main["enabled"] and w.widget("fmMain", "VSTS")["enabled"])

    w.wait(done, seconds, what)


def backup_files(w, folder=None):
    folder = folder or (w.data / "backup")
    return sorted(p.name for p in Path(folder).iterdir()) if Path(folder).exists() else []


def make_backup(w, description):
    """File > Back up database, with a description typed into its question."""
    w.menu("mmHlavni", "mmVytvoritZalohu")
    w.wait_active("InputQueryTranslated")
    w.fill("InputQueryTranslated", "edValue", description)
    w.key("Return")
    w.wait_window_gone("InputQueryTranslated")


def backup_in(folder, description):
    """Whether a watched record found the backup of that description in the folder."""
    return lambda record: any(f"-{description}-" in name for name in record["folders"][str(folder)])


def expect_backup_notice(w, description):
    """The main window's brief notice that the backup has been made, shown once the copy was in
    the backup folder and the progress had gone."""
    text = w.texts("Dialogs", "DBBackupCreated")
    w.wait(lambda: any(record_text(r) == text for r in w.shown()), 10, "the notice that the backup has been made")
    expect_told_after_work(w, text, backup_in(w.data / "backup", description),
                           "the backup's file was in the backup folder")


def backup(w):
    """File > Back up database: the copy is made in the backup folder, the main window's notice
    tells so once it is there, and the program is usable at once after it."""
    use_base(w)
    start(w)
    w.watch(folders=[w.data / "backup"])
    make_backup(w, "By hand")
    w.wait(lambda: any("-By hand-" in name and name.endswith(".bak") for name in backup_files(w)), 30,
           "the backup's file in the backup folder")
    work_done(w, 30, "the backup to end")
    expect_backup_notice(w, "By hand")


def backup_full_disk(w):
    """File > Back up database into a backup folder on a full file system: the error box takes a
    click on OK, no partial copy is left, and the program goes on."""
    use_base(w)
    folder = w.root / "small-disk"
    folder.mkdir()
    set_ini(w.data / "vozlog.ini", "adresare", "zalohy", str(folder) + "/")
    w.start_x()
    w.start_program(tmpfs=(folder, "256k"))
    w.wait_started()
    w.watch(folders=[folder])
    make_backup(w, "No room")
    read_box(w, "TfmError", 30)
    # The reason names the copy (the time of the backup in its name) and the system's reason.
    expected = re.compile(re.escape(w.texts("Dialogs", "CantBackupDB")) + re.escape(
        w.texts("Dialogs", "ReasonErrorDescription", "EInOutError", f"{folder}/Vozlog (TIME) -No room-.bak: "
                "No space left on device")).replace(re.escape("TIME"), r"[0-9 -]+") +
        re.escape(w.texts("Dialogs", "RepeatOrContactAuthor")), re.S)
    expect_told_after_work(w, expected, lambda r: not r["folders"][str(folder)], "the partial copy was removed")
    answer_box(w, "TfmError", "btOk", reading=0)
    work_done(w, 15, "the program to be usable after the failed backup")
    if backup_files(w, folder):
        raise Failure(f"the failed backup left {backup_files(w, folder)}")


def db_maintenance(w, notes=0):
    """File > Database maintenance: once all its work has returned (its progress gone, the backup
    in the backup folder, the rebuilt file in place of its temporary one), one box tells that the
    backup was made and that the maintenance is complete; it takes a click on OK."""
    use_base(w)
    if notes:
        # About 20 MB of notes, so that the rebuild takes a while.
        sql(w, f"""
SET TERM ^ ;
EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN
  WHILE (i < {notes}) DO BEGIN
    INSERT INTO poznamky (id, aid, datum, poznamka) VALUES (gen_id(gid_poznamky, 1), 1, '2020-01-01',
      LPAD(:i, 480, 'Maintenance note '));
    i = i + 1;
  END
END^
SET TERM ; ^
""")
    size = (w.data / "vozlog.fdb").stat().st_size
    w.note(f"database of {size / 1e6:.1f} MB")
    start(w)
    backups = w.data / "backup"
    w.watch(folders=[w.data, backups])
    w.menu("mmHlavni", "mmUdrzbaDB")
    expected = w.texts("Dialogs", "DBBackupCreated") + "\n" + w.texts("Dialogs", "DBMaintenanceCompleted")
    # The database is connected again and the main list reloaded on the window thread.
    with w.patience(30):
        read_box(w, "TfmInfo", 120)
    if box_text(w, "TfmInfo") != expected:
        raise Failure(f"the end of the maintenance told {box_text(w, 'TfmInfo')!r}, not {expected!r}")
    made = backup_in(backups, w.texts("Other", "BeforeDBMaintenance"))
    expect_told_after_work(w, expected, lambda r: "vl.fbk" not in r["folders"][str(w.data)] and made(r),
                           "the backup was made and the rebuilt file had replaced its temporary one")
    answer_box(w, "TfmInfo", "btOk", 10)
    work_done(w, 30, "the program to be usable after the maintenance")
    if (w.data / "vl.fbk").exists():
        raise Failure("the maintenance left its temporary file")
    exit_program(w)


def db_maintenance_large(w):
    db_maintenance(w, notes=28_000)


def start_without_search_indexes(w):
    """A database of an older version, without the program's search indexes, large enough that
    building them takes a while: the main window shows with the whole list without waiting for
    them, a backup works meanwhile, and the indexes are there once the program has ended."""
    refuellings = 30_000
    use_base(w)
    set_ini(w.data / "vozlog.ini", "vozidla", "UpozornitPriStartu", "0")
    sql(w, f"""
SET TERM ^ ;
EXECUTE BLOCK AS DECLARE name VARCHAR(63); BEGIN
  FOR SELECT TRIM(rdb$index_name) FROM rdb$indices WHERE rdb$index_name STARTING WITH 'IX_' INTO :name DO
    EXECUTE STATEMENT 'DROP INDEX ' || name;
END^
COMMIT^
{refuellings_block(refuellings)}SET TERM ; ^
""")
    start(w)
    w.wait(lambda: w.value("fmMain", "VSTS") == refuellings + 1, 30, "the whole list in the main window")
    w.watch(folders=[w.data / "backup"])
    make_backup(w, "While indexing")
    w.wait(lambda: any("-While indexing-" in name and name.endswith(".bak") for name in backup_files(w)), 30,
           "the backup's file in the backup folder")
    work_done(w, 30, "the backup to end")
    expect_backup_notice(w, "While indexing")
    # Long enough for the build to end on a loaded machine; ending the program during it is
    # fine too, but then the next start builds them.
    time.sleep(5 * w.slow)
    exit_program(w, 30)
    # The program's search indexes (store/SearchIndexes.cpp): two on the refuellings, two on the trips.
    found = sql(w, "SELECT COUNT(*) FROM rdb$indices WHERE rdb$index_name STARTING WITH 'IX_';")
    if "4" not in found.split():
        raise Failure(f"the search indexes were not built: {found!r}")


def answer_boxes(w, done, seconds, answers=None):
    """Until `done()` holds: every message box that shows meanwhile is read and answered with a
    real click (OK, or the button `answers` names for its class). Returns the texts of the boxes,
    in order. A box that takes no input fails the scenario."""
    answers = answers or {}
    texts = []
    deadline = time.monotonic() + seconds * w.slow
    while True:
        if done():
            return texts
        shown = [b for b in BOX_LABELS if w.window(b)]
        if shown:
            box = shown[0]
            texts.append(box_text(w, box))
            w.note(f"{box}: {texts[-1]!r}")
            answer_box(w, box, answers.get(box, "btAno" if box == "TfmAnoNe" else "btOk"))
            continue
        if time.monotonic() > deadline:
            raise Failure(f"waited {seconds * w.slow:g} s for the work to complete; boxes seen: {texts}")
        time.sleep(0.05)


def expect_boxes(texts, expected):
    """The boxes that showed said exactly these texts (strings or patterns), in this order."""
    if len(texts) != len(expected) or not all(says(t, e) for t, e in zip(texts, expected)):
        raise Failure(f"the boxes said {texts}, not {expected}")


def expenditure_import(w):
    """The expenditures' CSV import of a 5-row file from the expenditures window: the box of its end
    (the backup made, the rows imported) shows once the 5 expenditures are stored and is answered
    with a click; they are in the list afterwards."""
    use_base(w)
    set_ini(w.data / "vozlog.ini", "vozidla", "UpozornitPriStartu", "0")
    path = w.home / "expenditures.csv"
    path.write_text("".join(f"{day}.03.2024,Parking {day},{day * 10}.00\n" for day in range(1, 6)),
                    encoding="utf-8")
    start(w)
    w.menu(*FINANCE, "mmVydaje")
    w.wait_active("TfmVydaje")
    before = len(rows(w, "TfmVydaje", "lvVydaje"))
    w.click("TfmVydaje", "btImport")
    w.wait_active("TfmImportVydaju")
    choose_file(w, "TfmImportVydaju", "BitBtn1", path)
    w.wait_widget("TfmImportVydaju", "SG1", lambda a: a["value"] == 2, 10, "the file's first line in the grid")
    assign_columns(w, "TfmImportVydaju", "SG1", ["Datum1", "Popis1", "Cena1"])
    w.watch(sql="SELECT COUNT(*) FROM vydaje WHERE popis STARTING WITH 'Parking '")
    w.click("TfmImportVydaju", "btImport")
    texts = answer_boxes(w, lambda: not w.window("TfmImportVydaju") and not w.window(PROGRESS), 30)
    expect_boxes(texts, [import_end_text(w, 5)])
    expect_told_after_work(w, texts[0], lambda r: stored(r) == "5", "the 5 expenditures were stored")
    w.wait(lambda: len(rows(w, "TfmVydaje", "lvVydaje")) == before + 5, 10, "the 5 expenditures in the list")


def take_over(w):
    """Tools > Take over a database > Find: the finder searches the home folder, Choose takes the
    other database found once its question is answered; the backup's box shows once the backup is
    in the backup folder, the notice that the database was taken over once it is in use; both are
    answered, and the main window shows the other database's vehicle."""
    use_base(w)
    other = w.home / "elsewhere"
    other.mkdir()
    shutil.copy(base_dir(w.build) / "vozlog.fdb", other / "vozlog.fdb")
    result = subprocess.run(["isql-fb", "-q", "-b", "-user", "vozlog", str(other / "vozlog.fdb")],
                            input=b"UPDATE auta SET nazev = 'Other car';\nCOMMIT;\n", capture_output=True,
                            env=w.base_env(), timeout=60)
    if result.returncode != 0:
        raise Failure("isql-fb failed: " + (result.stdout + result.stderr).decode(errors="replace"))
    start(w)
    w.menu("mmNastroje", "mmPrevzetiDB", "mmHledatDB")
    w.wait_active("TfmHledatDB")
    w.click("TfmHledatDB", "btHledat")
    found = w.wait_widget("TfmHledatDB", "lvSeznamDB",
                          lambda a: any("elsewhere" in " ".join(r) for r in a["rows"]), 30,
                          "the other database among the ones found")
    row = next(i for i, r in enumerate(found["rows"]) if "elsewhere" in " ".join(r))
    w.click("TfmHledatDB", "lvSeznamDB", row=row)
    backups = w.data / "backup"
    w.watch(sql="SELECT nazev FROM auta", folders=[backups])
    w.click("TfmHledatDB", "btZvolit")
    texts = answer_boxes(w, lambda: not w.window(PROGRESS) and (m := w.window("fmMain")) and m["active"]
                         and w.widget("fmMain", "cboAuto")["value"] == "Other car", 60)
    expect_boxes(texts, [w.texts("Dialogs", "dlgSDBDBGetConfirmationBackup"), w.texts("Dialogs", "DBBackupCreated"),
                         w.texts("Dialogs", "DBCopiedSet")])
    expect_told_after_work(w, texts[1], backup_in(backups, w.texts("Other", "BeforeDBTransfer")),
                           "the backup was in the backup folder")
    expect_told_after_work(w, texts[2], lambda r: r["sql"] == [["Other car"]], "the other database was in use")


def currency_conversion(w):
    """Tools > Finance > Currency conversion of the vehicle's amounts at the rate 2, which divides
    each amount by the rate: the backup's box shows once the amounts are converted and stored and
    is answered; the refuelling of 900.00 at 20.000 a litre is stored as 450.00 at 10.000 and shown
    so (its price a litre with two decimals)."""
    use_base(w)
    start(w)
    shown = w.widget("fmMain", "VSTS")["rows"][0]
    if (shown[4], shown[3]) != ("900.00", "20.00"):
        raise Failure(f"the base's refuelling shows {shown}, not the price 900.00 at 20.00 a litre")
    w.menu(*FINANCE, "mmPrepocetMeny")
    w.wait_active("TfmNaEuro")
    w.fill("TfmNaEuro", "ledKurz", "2")
    w.watch(sql="SELECT CAST(celkova_cena AS VARCHAR(20)), CAST(cena_za_l AS VARCHAR(20)) FROM tankovani")
    w.key("Return")  # Convert
    texts = answer_boxes(w, lambda: not w.window("TfmNaEuro") and not w.window(PROGRESS)
                         and (m := w.window("fmMain")) and m["active"]
                         and w.widget("fmMain", "VSTS")["rows"][0][4] != shown[4], 30)
    expect_boxes(texts, [w.texts("Dialogs", "DBBackupCreated")])
    record = expect_told_after_work(w, texts[0], lambda r: r["sql"] != [["900.00", "20.000"]],
                                    "the amounts were converted")
    if record["sql"] != [["450.00", "10.000"]]:
        raise Failure(f"the price 900.00 at 20.000 a litre was stored as {record['sql']} at the rate 2")
    converted = w.widget("fmMain", "VSTS")["rows"][0]
    if (converted[4], converted[3]) != ("450.00", "10.00"):
        raise Failure(f"the main list shows {converted} after the conversion, not 450.00 at 10.00 a litre")


def template_import(w):
    """Maintenance > Templates > Import of a template file: its two questions (whether to import,
    from which start to count) are answered, the backup's box shows once the template's item is
    stored and is answered, and the item is in the maintenance list."""
    use_base(w)
    set_ini(w.data / "vozlog.ini", "vozidla", "UpozornitPriStartu", "0")
    path = w.home / "service.ini"
    path.write_text("[0]\ntachometr=15000\ndatum=\noddel-data=.\nhlidat=0\nopakovat=0\nopakovat-km=0\n"
                    "opakovat-mesice=0\npopis=Timing belt\n", encoding="utf-8")
    start(w)
    w.menu(*VEHICLE, "mmUdrzba")
    w.wait_active("TfmUdrzba")
    before = len(rows(w, "TfmUdrzba", "lvSeznamUdr"))
    w.click("TfmUdrzba", "btSablony")
    w.wait(lambda: w.windows()["activePopup"].get("name") == "PopupMenu1", 5, "the templates menu")
    w.menu("NacistSablU")
    w.wait_active("QFileDialog")
    w.watch(sql="SELECT COUNT(*) FROM udrzba WHERE popis = 'Timing belt'")
    w.type(str(path))
    w.key("Return")
    w.wait_window_gone("QFileDialog")
    texts = answer_boxes(w, lambda: not w.window(PROGRESS) and len(rows(w, "TfmUdrzba", "lvSeznamUdr")) > before
                         and (x := w.window("TfmUdrzba")) and x["active"], 30)
    # The second question names the vehicle's dates after its first line.
    start_question = w.texts("Dialogs", "dlgMntTmplImportInitDataQuestion").split("\n")[0]
    expect_boxes(texts, [w.texts("Dialogs", "dlgMntTmplImportQuestion", "Test car"),
                         re.compile(re.escape(start_question) + r"\n.*", re.S), w.texts("Dialogs", "DBBackupCreated")])
    expect_told_after_work(w, texts[2], lambda r: stored(r) == "1", "the template's item was stored")
    if not any("Timing belt" in " ".join(r) for r in rows(w, "TfmUdrzba", "lvSeznamUdr")):
        raise Failure(f"the template's item is not in the list: {rows(w, 'TfmUdrzba', 'lvSeznamUdr')}")


def sigterm_with_box(w):
    """SIGTERM while the box of long work is open (the box of the CSV import's end, which shows
    once the import has stored its refuellings) ends the program within 5 seconds, with its settings
    written (the window placement it saves at its end) and the imported refuellings kept."""
    use_base(w)
    sql(w, "DELETE FROM tankovani;")
    ini = w.data / "vozlog.ini"
    drop_section(ini, "okno")
    start(w)
    path = w.home / "five.csv"
    refuelling_csv(path, 5)
    open_refuelling_import(w, path)
    w.watch(sql="SELECT COUNT(*) FROM tankovani")
    w.click("TfmImportCSV", "btImport")
    read_box(w, "TfmInfo", 15)
    expect_told_after_work(w, import_end_text(w, 5), lambda r: stored(r) == "5", "the 5 refuellings were stored")
    w.note("SIGTERM")
    w.program.send_signal(signal.SIGTERM)
    try:
        w.wait_program_end(5, "the program to end after SIGTERM")
    except Failure:
        modal = w.windows()["activeModal"]
        raise Failure(f"the program did not end within 5 s of SIGTERM while the box was open (the active "
                      f"modal window is {modal.get('name') or 'none'})")
    written = read_ini(ini).get("okno", {})
    if "stav" not in written or "width" not in written:
        raise Failure(f"the program ended without writing its settings: [okno] is {written}")
    kept = sql(w, "SELECT COUNT(*) FROM tankovani;").split()[-1]
    if kept != "5":
        raise Failure(f"{kept} of the 5 imported refuellings were kept after SIGTERM at the import's box")


# --- statistics input ---------------------------------------------------------------------------

def start_statistics(w, vehicles=1):
    """`vehicles` vehicles with a tank, each with 3,000 refuellings from 1 January 2024 (so that the
    statistics' From date starts on day 1), the statistics window open on the first."""
    use_base(w)
    sql(w, f"""
UPDATE auta SET nadrz = 50;
DELETE FROM tankovani;
SET TERM ^ ;
EXECUTE BLOCK AS DECLARE v INTEGER = 1; DECLARE i INTEGER; BEGIN
  WHILE (v <= {vehicles}) DO BEGIN
    IF (v > 1) THEN
      INSERT INTO auta (id, nazev, spz, nadrz, typ_vozidla, palivo, majitel)
        SELECT gen_id(gid_auta, 1), 'Car ' || :v, spz, nadrz, typ_vozidla, palivo, majitel FROM auta WHERE id = 1;
    i = 0;
    WHILE (i < 3000) DO BEGIN
      INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna, phm, pumpa,
        zpusob_platby, misto_jizdy)
      VALUES (gen_id(gid_tankovani, 1), gen_id(gid_auta, 0), DATEADD(:i / 8 DAY TO DATE '2024-01-01'),
        1000 + :i * 50, 60, 40, 1.5, 'a', 1, 1, 1, 3);
      i = i + 1;
    END
    v = v + 1;
  END
END^
SET TERM ; ^
""")
    set_ini(w.data / "vozlog.ini", "vozidla", "UpozornitPriStartu", "0")
    set_ini(w.data / "vozlog.ini", "vozidla", "NaposledyPouziteVozidlo", "1")
    set_ini(w.data / "vozlog.ini", "vozidla", "ZvoleneVozidlo", "1")
    start(w)
    w.menu("mmNastroje", "mmStatistiky")
    w.wait_active("TfmStatistiky", 20)
    # The opening computes the figures as long work: a click while its progress shows is meant
    # for a window that the progress covers, and is dropped.
    w.wait(lambda: statistics_distance(w) and not w.window(PROGRESS), 30, "the statistics' figures")


def figures_computed(w):
    """How many times the statistics window has computed its figures so far."""
    return w.widget("TfmStatistiky")["properties"].get("figuresComputed", 0)


def statistics_date_keys(w):
    """Ten Up presses, 30 ms apart, in the day section of the statistics' From date move it by ten
    days, and once the date has settled the statistics are computed once for it, not for every
    press."""
    start_statistics(w)
    before = w.wait_widget("TfmStatistiky", "dtpDatumOd", lambda a: a["value"] == "2024-01-01", 10,
                           "the From date on the first refuelling, 1 January 2024")
    w.click("TfmStatistiky", "dtpDatumOd")
    w.key("Home")  # the cursor to the first section
    w.wait_widget("TfmStatistiky", "dtpDatumOd", lambda a: a["focus"] and a["sectionKind"] == "day", 5,
                  "the day section of the From date")
    opening = figures_computed(w)
    w.key(*["Up"] * 10, delay=30)
    expected = "2024-01-11"
    try:
        w.wait_widget("TfmStatistiky", "dtpDatumOd", lambda a: a["value"] == expected, 10,
                      f"the From date to read {expected}")
    except Failure:
        shown = w.widget("TfmStatistiky", "dtpDatumOd")
        ups = sum(1 for k in w.ask({"q": "keys"})["keys"] if k["key"] == "Up" and k["type"] == "press")
        raise Failure(f"ten Up presses moved the From date from {before['value']} to {shown['value']} "
                      f"({shown['text']!r}) instead of {expected}; {ups} of the presses reached a widget")
    # The new date settles a moment after the last press and computes its figures.
    w.wait(lambda: figures_computed(w) > opening, 10, "the statistics to be computed for the new date")
    statistics_settled(w)
    computed = figures_computed(w) - opening
    if computed != 1:
        raise Failure(f"ten Up presses 30 ms apart computed the statistics {computed} times instead of once")


def statistics_export_after_page_switch(w):
    """A click on Export right after a switch to the overall statistics of all vehicles (which the
    switch computes), then on PDF: the PDF of the statistics is written to the export folder."""
    start_statistics(w, vehicles=10)
    export = w.data / "export"
    before = set(export.iterdir()) if export.exists() else set()
    tab = w.place("TfmStatistiky", "PageControl1", tab=1)
    export_button = w.place("TfmStatistiky", "btExport")
    # The second click follows the first at once, as a user's does: the page's figures are
    # computed meanwhile.
    w.click_quickly(tab, export_button)
    # The menu is a pop-up that the program places itself: its item is clicked as soon as it shows.
    try:
        pdf = w.wait(lambda: (a := w.ask({"q": "action", "name": "PDF1"}))["found"] and a, 15, "the Export menu")
    except Failure:
        raise Failure("the click on Export right after the page switch was lost: its menu did not open")
    w.click_quickly(pdf["geometry"])
    try:
        w.wait(lambda: any(p.suffix.lower() == ".pdf" for p in set(export.iterdir()) - before), 20,
               "a PDF in the export folder")
    except Failure:
        raise Failure("the click on Export > PDF right after the page switch was lost: no PDF was written")


# --- keys typed ahead into windows that are opening ------------------------------------------------

# How far apart a quick user's keys come, the first of them opening a window: faster than the
# window manager activates the new window, about as fast, and slower.
TYPE_AHEAD_DELAYS = (5, 20, 60)


def key_serial(w):
    """The number of the last key event the program's widgets received (0 before any)."""
    keys = w.ask({"q": "keys"})["keys"]
    return keys[-1]["n"] if keys else 0


def keys_after(w, serial):
    return [k for k in w.ask({"q": "keys"})["keys"] if k["n"] > serial]


def presses_in(w, serial, key, window):
    """How many presses of `key` (as Qt names it: Esc, Del, Up, Return) reached a widget of
    `window` (its object name or class) since `serial`."""
    return sum(1 for k in keys_after(w, serial)
               if k["type"] == "press" and k["key"] == key and window in (k["window"], k["windowClass"]))


def type_ahead(w, delay, *keys):
    """The keys `delay` ms apart, in one go, as a user who types ahead gives them."""
    w.note(f"keys {' '.join(keys)}, {delay} ms apart")
    w.xdotool("key", "--clearmodifiers", "--delay", delay, *keys)


def expect_field(w, window, name, expected, typed):
    shown = []

    def reads():
        answer = w.widget(window, name)
        shown[:] = [answer and answer.get("value")]
        return answer and answer.get("value") == expected

    try:
        w.wait(reads, 5, f"{window}.{name} to read {expected!r}")
    except Failure:
        raise Failure(f"typed ahead {typed}: {window}.{name} reads {shown[0]!r} instead of {expected!r}")


def expect_presses(w, serial, key, window, count, typed):
    try:
        w.wait(lambda: presses_in(w, serial, key, window) >= count, 5, f"{count} x {key} in {window}")
    except Failure:
        raise Failure(f"typed ahead {typed}: {presses_in(w, serial, key, window)} of {count} {key} presses reached "
                      f"{window} (the program received {describe_keys(keys_after(w, serial))})")


def close_editor(w, editor, window):
    w.key("Escape")
    w.wait_window_gone(editor)
    w.wait_active(window)


# What the keys typed ahead come to, each checked once they have been typed (`serial`: the last key
# event before them) and leaving the window below active again.

def reads(editor, field, text):
    """The editor opens with the typed text in its field."""
    def check(w, window, view, serial, typed):
        w.wait_active(editor)
        expect_field(w, editor, field, text, typed)
        close_editor(w, editor, window)
    return check


def presses(editor, key, count):
    """The editor opens and `count` presses of `key` reach it, none the window below."""
    def check(w, window, view, serial, typed):
        w.wait_active(editor)
        expect_presses(w, serial, key, editor, count, typed)
        if presses_in(w, serial, key, window):
            raise Failure(f"typed ahead {typed}: a {key} reached {window} below the editor")
        close_editor(w, editor, window)
    return check


def closed_by(editor, key):
    """The editor opens and the `key` typed ahead closes it (Esc, or Enter that saves)."""
    def check(w, window, view, serial, typed):
        expect_presses(w, serial, key, editor, 1, typed)
        w.wait_window_gone(editor, 5, f"the {key} typed ahead to close {editor}")
        w.wait_active(window)
    return check


def row_deleted():
    """The question whether to delete opens and the Return typed ahead answers Yes."""
    def check(w, window, view, serial, typed):
        count = rows_before[0]
        try:
            w.wait(lambda: len(rows(w, window, view)) == count - 1, 10, "a row fewer")
        except Failure:
            raise Failure(f"typed ahead {typed}: {window} has {len(rows(w, window, view))} of {count} rows; "
                          f"the question is {'still open' if w.window('TfmAnoNe') else 'gone'}")
        w.wait_window_gone("TfmAnoNe", 5)
        w.wait_active(window)
    rows_before = [0]
    check.before = lambda w, window, view: rows_before.__setitem__(0, len(rows(w, window, view)))
    return check


def key_names(keys):
    return " ".join({"Insert": "Ins", "Delete": "Del", "Escape": "Esc", "Return": "Enter"}.get(k, k) for k in keys)


# The window below (opened from the menu, None for the main window), its list, the keys typed
# ahead (the first opens a window) and what they must come to. Each row runs at each of
# TYPE_AHEAD_DELAYS, on the list's first row.
TYPE_AHEAD_TABLE = [
    (None, "fmMain", "VSTS", ("Insert", "Up", "Up", "Up"), presses("TfmTankovani", "Up", 3)),
    (None, "fmMain", "VSTS", ("Delete", "Return"), row_deleted()),
    (FINANCE + ("mmVydaje",), "TfmVydaje", "lvVydaje", ("Insert", "9", "8", "7", "6", "5"),
     reads("TfmVydajeEdit", "ledCena", "98765")),
    (FINANCE + ("mmVydaje",), "TfmVydaje", "lvVydaje", ("Insert", "Escape"), closed_by("TfmVydajeEdit", "Esc")),
    (FINANCE + ("mmVydaje",), "TfmVydaje", "lvVydaje", ("Insert", "Delete"), presses("TfmVydajeEdit", "Del", 1)),
    (OFFICE + ("mmRidici",), "TfmKancelar", "lvKancelar", ("Insert", "J", "a", "n"),
     reads("TfmRidiciEdit", "ledJmeno", "Jan")),
    (OFFICE + ("mmRidici",), "TfmKancelar", "lvKancelar", ("Return", "Return"), closed_by("TfmRidiciEdit", "Return")),
    (VEHICLE + ("mmKnihaJizd",), "TfmJizdy", "VSTS", ("Return", "Down", "Down"), presses("TfmJizdyEdit", "Down", 2)),
]


def type_ahead_editors(w):
    """Keys typed ahead, 5, 20 and 60 ms apart, right after the key that opens an editor or a
    question (the main list, the ledger, the office's drivers, the trip book): each key reaches
    the window that opens, in its order, and none the window below."""
    # A refuelling to delete at each delay; drivers that can be saved as they are (with a licence
    # group).
    start_with_records(w, more="INSERT INTO ridici_ridicaky (id, ridic_id, ridicak_id) SELECT gen_id(gid_ridici_ridicaky, 1), "
                                "r.id, g.id FROM ridici r, ridicaky g WHERE g.skupina = 'B';\n" + "".join(
        f"INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) VALUES "
        f"(gen_id(gid_tankovani, 1), 1, '2023-0{month}-01', {100 * month}, 400, 40, 10, 'p');\n"
        for month in range(1, 5)))
    failures = []
    for menu, window, view, keys, check in TYPE_AHEAD_TABLE:
        if menu:
            w.menu(*menu)
        for delay in TYPE_AHEAD_DELAYS:
            typed = f"{key_names(keys)} at {delay} ms"
            try:
                w.wait_active(window)
                select_row(w, window, view, 0)
                if hasattr(check, "before"):
                    check.before(w, window, view)
                serial = key_serial(w)
                type_ahead(w, delay, *keys)
                check(w, window, view, serial, typed)
            except Hung:
                raise
            except Failure as e:
                failures.append(str(e) if str(e).startswith("typed ahead") else f"typed ahead {typed}: {e}")
                w.note(f"noted: {failures[-1]}")
                w.screenshot(f"failure-{window}-{delay}")
                recover(w, window)
        if menu:
            w.key("Escape")
            w.wait_window_gone(window)
    if failures:
        raise Failure("keys typed ahead that went astray:\n  " + "\n  ".join(failures))


def statistics_keys_typed_ahead(w, delay):
    """F3 opens the statistics; three Up presses right after it reach the statistics window."""
    serial = key_serial(w)
    after = last_told(w)
    type_ahead(w, delay, "F3", "Up", "Up", "Up")
    w.wait_active("TfmStatistiky", 20)
    expect_presses(w, serial, "Up", "TfmStatistiky", 3, f"F3 Up Up Up at {delay} ms")
    if presses_in(w, serial, "Up", "fmMain"):
        raise Failure(f"typed ahead F3 Up Up Up at {delay} ms: an Up reached the main list")
    # Three days later the period holds none of the refuellings, all on its first day: once the
    # new date settles and its figures are computed, a warning says so.
    w.wait_active("TfmWarn", 20)
    try:
        expect_told_after_work(w, w.texts("Dialogs", "dlgStatNoRecordsFound"), lambda r: True,
                               "the figures were computed", after)
    except Failure as e:
        raise Failure(f"F3 Up Up Up at {delay} ms: {e}")
    w.key("Escape")
    w.wait_window_gone("TfmWarn")
    statistics_settled(w)
    w.key("Escape")
    w.wait_window_gone("TfmStatistiky")
    w.wait_active("fmMain")


def each_delay(w, case, window):
    """The case at each of the delays, `window` active before each."""
    failures = []
    for delay in TYPE_AHEAD_DELAYS:
        w.wait_active(window)
        try:
            case(w, delay)
        except Hung:
            raise
        except Failure as e:
            failures.append(str(e))
            w.note(f"noted: {e}")
            w.screenshot(f"failure-{case.__name__}-{delay}")
            recover(w, window)
    return failures


def import_notice_answered_ahead(w, delay):
    """Start import, then Return `delay` ms later: the notice of the import's end shows once the
    import has stored its refuellings, the Return answers it as soon as it shows, and the import
    completes."""
    path = w.home / f"ahead-{delay}.csv"
    # Each file follows the one before.
    refuelling_csv(path, 5, after=5 * TYPE_AHEAD_DELAYS.index(delay))
    count = main_list_count(w)
    open_refuelling_import(w, path)
    after = last_told(w)
    x, y, width, height = w.place("TfmImportCSV", "btImport")
    w.note(f"click Start import, Return {delay} ms later")
    w.xdotool("mousemove", x + width // 2, y + height // 2, "click", 1, "sleep", delay / 1000, "key", "Return")
    try:
        w.wait(lambda: not w.window("TfmImportCSV") and not w.window("TfmInfo") and not w.window(PROGRESS), 15,
               "the import to complete")
    except Failure:
        raise Failure(f"Start import, Return {delay} ms later: the notice is "
                      f"{'still open' if w.window('TfmInfo') else 'gone'} and the import window "
                      f"{'still open' if w.window('TfmImportCSV') else 'gone'}")
    w.wait(lambda: main_list_count(w) == count + 5, 10, "the 5 imported refuellings in the main list")
    try:
        expect_told_after_work(w, import_end_text(w, 5), lambda r: stored(r) == str(count + 5),
                               "the 5 refuellings were stored", after)
    except Failure as e:
        raise Failure(f"Start import, Return {delay} ms later: {e}")


def type_ahead_long_work(w):
    """Keys typed ahead into windows that long work opens: the Return typed after Start import
    answers the notice of its end, which shows once the import is stored, and F3 then Up Up Up
    reach the statistics window, whose warning of an empty period shows once it is computed."""
    use_base(w)
    # The imported refuellings are the vehicle's only ones; with a tank, the statistics open
    # without a notice.
    sql(w, "DELETE FROM tankovani; UPDATE auta SET nadrz = 50;")
    start(w)
    w.watch(sql="SELECT COUNT(*) FROM tankovani")
    failures = each_delay(w, import_notice_answered_ahead, "fmMain")
    failures += each_delay(w, statistics_keys_typed_ahead, "fmMain")
    if failures:
        raise Failure("keys typed ahead that went astray:\n  " + "\n  ".join(failures))


def menu_command_typed_ahead(w, keys, window, check):
    """`keys` 5 ms apart, the first opening a menu whose command opens `window`; once that window
    is active, `check()` names what went astray (None when every key arrived there). Esc closes
    the window; the failure, if any, is returned."""
    typed = f"{key_names(keys)} at 5 ms"
    serial = key_serial(w)
    type_ahead(w, 5, *keys)
    try:
        w.wait_active(window)
        failure = check()
    except Failure as e:
        failure = str(e)
    if failure:
        failure = f"typed ahead {typed}: {failure} (the program received {describe_keys(keys_after(w, serial))})"
        w.note(f"noted: {failure}")
        w.screenshot(f"failure-{window}")
        recover(w, "fmMain")
        return failure
    w.key("Escape")
    w.wait_window_gone(window)
    w.wait_active("fmMain")
    return None


def type_ahead_menu_commands(w):
    """Keys typed 5 ms apart through a menu into the window its command opens, the first time that
    window is built in the session: Alt+T Enter Down Down chooses Settings and the Refuelling page
    (the list's third); Alt+T Down Enter Tab a b c chooses Vehicle management and types "abc" into
    the Name field after the list."""
    start_with_records(w)
    caption = w.texts("MenuTools", "Caption")
    tools = "alt+" + caption[caption.index("&") + 1].lower()

    def page_list_on(row):
        def check():
            try:
                w.wait_widget("TfmNastaveni", "lbNastaveni", lambda a: a["currentRow"] == row, 5)
            except Failure:
                shown = w.widget("TfmNastaveni", "lbNastaveni")["currentRow"]
                return f"the page list is on row {shown} instead of {row}"
        return check

    def name_reads(text):
        def check():
            try:
                w.wait_widget("TfmVozidla", "ledNazev", lambda a: a.get("value") == text, 5)
            except Failure:
                return f"the Name field reads {w.value('TfmVozidla', 'ledNazev')!r} instead of {text!r}"
        return check

    failures = [f for f in (
        menu_command_typed_ahead(w, (tools, "Return", "Down", "Down"), "TfmNastaveni", page_list_on(2)),
        menu_command_typed_ahead(w, (tools, "Down", "Return", "Tab", "a", "b", "c"), "TfmVozidla",
                                 name_reads("abc")),
    ) if f]
    if failures:
        raise Failure("keys typed ahead through a menu that went astray:\n  " + "\n  ".join(failures))


# --- the table of scenarios --------------------------------------------------------------------
# name, function, time limit in seconds (a hang fails the scenario there at the latest)

def choose_language(w, language="english"):
    """The language choice: the language file picked and Continue; waits until it has closed."""
    shown = w.wait_active("TfmVyberJazyka", 15)
    languages = w.widget("TfmVyberJazyka", "FileListBox1")
    row = [r[0] for r in languages["rows"]].index(language + ".lng")
    w.click("TfmVyberJazyka", "FileListBox1", row=row)
    w.click("TfmVyberJazyka", "btPokracovat")
    w.wait(lambda: not (x := w.window("TfmVyberJazyka")) or x["xid"] != shown["xid"], 10,
           "the language choice to close")


NO_DATABASE_CHOICES = ("btNovaDB", "btPrevzitDB", "btPouzitDB", "btKonec")


def use_refused_database(w):
    """No database yet: "Use" on a file that is no database is refused with its reason, and the
    no-database window comes back with its four choices (not a main window without a database);
    Exit there ends the program and points no later start at the file."""
    w.data.mkdir(parents=True)
    set_ini(w.data / "vozlog.ini", "lokalizace", "jazyk", "english")
    refused = w.home / "elsewhere" / "vozlog.fdb"
    refused.parent.mkdir()
    refused.write_bytes(b"x" * 4096)
    w.start_x()
    w.start_program()
    choose_language(w)
    w.wait_active("TfmNeniDB", 15)
    choose_file(w, "TfmNeniDB", "btPouzitDB", refused)
    w.wait_window("TfmError", 30, "the refusal of the file")
    # The reason is the engine's for a file that is no database.
    expected = (w.texts("Dialogs", "CantOpenDB") +
                w.texts("Dialogs", "ReasonErrorDescription", "EIBInterBaseError",
                        f"file {refused} is not a valid database") + w.texts("Dialogs", "RepeatOrContactAuthor"))
    if box_text(w, "TfmError") != expected:
        raise Failure(f"the refusal says {box_text(w, 'TfmError')!r}, not {expected!r}")
    answer_box(w, "TfmError", "btOk")
    w.wait_active("TfmNeniDB", 15)
    for button in NO_DATABASE_CHOICES:
        shown = w.widget("TfmNeniDB", button)
        if not shown or not shown.get("visible", True) or not shown.get("enabled", True):
            raise Failure(f"the no-database window shows again without {button}: {shown}")
    if w.window("fmMain") and w.window("fmMain").get("visible"):
        raise Failure("a main window shows beside the no-database window")
    w.screenshot("no-database-again")
    w.click("TfmNeniDB", "btKonec")
    code = w.wait_program_end(15, "the program to end after Exit")
    if code != 0:
        raise Failure(f"the program ended with code {code}")
    if "adresare" in w.ini():
        raise Failure(f"the refused file's folder was written to the settings: {w.ini()['adresare']}")


def frame_of(w, xid):
    """The window's frame (title bar and borders included) on the screen, from the X server: the
    window's own place and size with the frame extents the window manager set on it."""
    client = subprocess.run(["xwininfo", "-id", xid], env=w.base_env(), stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=10)
    extents = subprocess.run(["xprop", "-id", xid, "_NET_FRAME_EXTENTS"], env=w.base_env(),
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
    values = {}
    for line in client.stdout.decode(errors="replace").splitlines():
        if ":" in line:
            key, value = line.split(":", 1)
            values[key.strip()] = value.strip()
    found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", extents.stdout.decode(errors="replace"))
    try:
        x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        width, height = int(values["Width"]), int(values["Height"])
    except (KeyError, ValueError):
        return None
    if not found:
        return None  # not framed yet
    left, right, top, bottom = (int(v) for v in found.groups())
    return x - left, y - top, width + left + right, height + top + bottom


def window_frame_on_screen(w):
    """A stored main-window geometry far outside the screen and larger than it: the window opens
    with its whole frame (title bar and borders) on the screen."""
    use_base(w)
    for key, value in (("stav", "normal"), ("width", "30000"), ("height", "-50"), ("left", "-5000"),
                       ("top", "99999")):
        set_ini(w.data / "vozlog.ini", "okno", key, value)
    main = start(w)
    seen = []

    def inside():
        frame = frame_of(w, main["xid"])
        seen[:] = [frame]
        if not frame:
            return False
        x, y, width, height = frame
        return x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1]

    try:
        w.wait(inside, 5, "the main window's frame to lie on the screen")
    except Failure:
        w.screenshot("frame-outside")
        raise Failure(f"the main window's frame is {seen[0]} on a screen of {SCREEN[0]}x{SCREEN[1]}")
    w.screenshot("frame-inside")
    exit_program(w)


# --- stopping a large currency conversion ------------------------------------------------------

# Enough refuellings of the vehicle that rewriting them takes the engine a while, and an undo of
# the whole rewrite when it is broken off longer than the stop may take.
CONVERSION_REFUELLINGS = 200_000
# How long after the first rewritten part the stop comes: late in the rewrite of the refuellings,
# or on the last refuelling, where the rewrite lingers for CONVERSION_LINGER_SECONDS.
CONVERSION_LATE_SECONDS = 3
CONVERSION_LINGER_SECONDS = 20
# The bound the program keeps after SIGTERM, as promised.
SIGTERM_END_SECONDS = 5


def large_conversion_data(w):
    """The data folder of the conversion scenarios: the base with CONVERSION_REFUELLINGS refuellings
    and the lingering trigger. Made once per build tree (its making takes a while) and copied for
    each scenario; a lock keeps two scenarios from making it at once."""
    made = w.build / "e2e" / "large-conversion"
    with open(w.build / "e2e" / "large-conversion.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        base = base_dir(w.build)
        # Made again when the base is newer (a new first start).
        if not (made / "vozlog.fdb").exists() or (made / "vozlog.fdb").stat().st_mtime < (base / "vozlog.fdb").stat().st_mtime:
            use_base(w)
            sql(w, f"""
SET TERM ^ ;
{refuellings_block(CONVERSION_REFUELLINGS)}CREATE TRIGGER e2e_lingering_price FOR tankovani BEFORE UPDATE AS
  DECLARE until TIMESTAMP;
BEGIN
  IF (NEW.cena_za_l <> OLD.cena_za_l AND OLD.id = {CONVERSION_REFUELLINGS} + 1) THEN BEGIN
    until = DATEADD({CONVERSION_LINGER_SECONDS * 1000} MILLISECOND TO CURRENT_TIMESTAMP);
    WHILE (CAST('NOW' AS TIMESTAMP) < until) DO BEGIN END
  END
END^
SET TERM ; ^
""")
            if "1" not in sql(w, f"SELECT COUNT(*) FROM tankovani WHERE id = {CONVERSION_REFUELLINGS} + 1;").split():
                raise Failure("the last refuelling's id is not the one the trigger waits for")
            fresh = made.with_name("large-conversion.new")
            shutil.rmtree(fresh, ignore_errors=True)
            shutil.copytree(w.data, fresh)
            shutil.rmtree(made, ignore_errors=True)
            fresh.rename(made)
            return
    w.data.parent.mkdir(parents=True, exist_ok=True)
    shutil.copytree(made, w.data)


def start_large_conversion(w):
    """The vehicle with CONVERSION_REFUELLINGS refuellings, the program started and the conversion
    at the rate 2 begun; returns the amounts as they were, once the conversion has rewritten its
    first part of the refuellings and has gone on for CONVERSION_LATE_SECONDS. The rewrite then
    lingers on the last refuelling (a trigger of the scenario's own spins there), so that whatever
    stops it meets a statement that runs on in the engine."""
    large_conversion_data(w)
    set_ini(w.data / "vozlog.ini", "vozidla", "UpozornitPriStartu", "0")
    before = conversion_amounts(w)
    # The start reads the whole list on the window thread, which takes a while on a loaded machine.
    with w.patience(30):
        start(w)
        w.menu(*FINANCE, "mmPrepocetMeny")
        w.wait_active("TfmNaEuro")
    w.fill("TfmNaEuro", "ledKurz", "2")
    w.key("Return")  # Convert
    w.wait_widget(PROGRESS, "pbProgress", lambda a: a["maximum"] > 0 and a["value"] > 0, 60,
                  "the conversion to rewrite its first part")
    time.sleep(CONVERSION_LATE_SECONDS * w.slow)
    if not w.window(PROGRESS):
        raise Failure("the conversion ended before it could be stopped late in its rewrite")
    return before


def conversion_amounts(w):
    """The stored money amounts, read with isql-fb while the program is not running."""
    return sql(w, "SELECT SUM(celkova_cena), SUM(cena_za_l) FROM tankovani; SELECT SUM(cena) FROM auta;"
               "SELECT SUM(cena) FROM vydaje; SELECT SUM(cena) FROM prijmy;")


def sigterm_during_conversion(w):
    """SIGTERM late in a large conversion's rewrite of the refuellings ends the program within
    SIGTERM_END_SECONDS, and nothing is converted."""
    before = start_large_conversion(w)
    w.note("SIGTERM")
    sent = time.monotonic()
    w.program.send_signal(signal.SIGTERM)
    try:
        w.wait_program_end(SIGTERM_END_SECONDS, "the program to end after SIGTERM")
    except Failure:
        raise Failure(f"the program did not end within {SIGTERM_END_SECONDS} s of SIGTERM during the conversion")
    w.note(f"ended {time.monotonic() - sent:.2f} s after SIGTERM")
    after = conversion_amounts(w)
    if after != before:
        raise Failure(f"the stopped conversion changed the amounts: {before!r} became {after!r}")


def processor_seconds(pid):
    """The processor time the process has used so far (all its threads), in seconds."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# From this long after Cancel the program's processors are idle: the broken-off work no longer
# computes (the engine undoes no long statement meanwhile). Idle: in the second after it, at most a
# fifth of one processor's time.
CANCEL_IDLE_SECONDS = 2
IDLE_SHARE = 0.2


def cancel_conversion(w):
    """Cancel late in a large conversion's rewrite of the refuellings: the progress goes within
    1 s, the main window takes input within 2 s, the program's processors are idle from 2 s after
    Cancel, no box follows but the main window's line that nothing was changed and that the
    backup made before is kept (naming it), nothing is converted, and SIGTERM right after it ends
    the program within its bound."""
    before = start_large_conversion(w)
    w.watch()
    w.click(PROGRESS, "btCancel")
    clicked = time.monotonic()
    w.wait(lambda: not w.window(PROGRESS), 1, "the progress to go within 1 s of Cancel")
    work_done(w, 2, "the main window to take input within 2 s of Cancel")
    w.note(f"usable {time.monotonic() - clicked:.2f} s after Cancel")
    time.sleep(max(0.0, clicked + CANCEL_IDLE_SECONDS * w.slow - time.monotonic()))
    used = processor_seconds(w.program.pid)
    time.sleep(1)
    used = processor_seconds(w.program.pid) - used
    w.note(f"processor time {used:.2f} s in the second from {CANCEL_IDLE_SECONDS * w.slow:g} s after Cancel")
    if used > IDLE_SHARE:
        raise Failure(f"the program used {used:.2f} s of processor time in the second from "
                      f"{CANCEL_IDLE_SECONDS * w.slow:g} s after Cancel: the stopped work still computes")
    # No notice of the backup or of a conversion follows the stop, only the main window's line,
    # which names the backup made before the conversion and kept.
    time.sleep(READING_SECONDS)
    backups = sorted((w.data / "backup").glob("*.bkp"))
    if len(backups) != 1:
        raise Failure(f"the backup folder holds {[b.name for b in backups]} after the stop")
    expect_stopped_quietly(w, line=w.texts("Dialogs", "WorkStoppedBackupKept", backups[0]))
    # The program ends by SIGTERM while the engine may still undo the stopped rewrite: it ends
    # within the bound all the same.
    w.program.send_signal(signal.SIGTERM)
    try:
        w.wait_program_end(SIGTERM_END_SECONDS, "the program to end after SIGTERM")
    except Failure:
        raise Failure(f"the program did not end within {SIGTERM_END_SECONDS} s of SIGTERM after a Cancel")
    after = conversion_amounts(w)
    if after != before:
        raise Failure(f"the cancelled conversion changed the amounts: {before!r} became {after!r}")


# --- menus under buttons ------------------------------------------------------------------------

def statistics_distance(w):
    """The statistics list's total distance as the window shows it."""
    label = w.texts("Dialogs", "dlgStatTotalDistance")
    for row in rows(w, "TfmStatistiky", "lvStat"):
        if row and row[0].startswith(label):
            return row[1]
    return None


def statistics_settled(w, quiet=1.5):
    """Until no progress of the statistics has shown for `quiet` seconds on end: a changed date
    settles 0.3 s after its key and computes the figures anew, and an Esc given while their
    progress shows stops that work instead of closing the window."""
    since = [None]

    def settled():
        if w.window(PROGRESS):
            since[0] = None
            return False
        since[0] = since[0] or time.monotonic()
        return time.monotonic() - since[0] >= quiet

    w.wait(settled, 30, "the statistics' figures to settle")


def statistics_export_quick_click(w):
    """The Export button's menu is there on the press: Export pressed and let go, then TXT clicked
    a tenth of a second after the press, while a new From date has not settled yet. The text file
    is written with the figures of the new period."""
    start_statistics(w)
    w.wait_widget("TfmStatistiky", "dtpDatumOd", lambda a: a["value"] == "2024-01-01", 20,
                  "the From date on the first refuelling, 1 January 2024")
    before = w.wait(lambda: statistics_distance(w), 20, "the statistics' total distance")
    # Where TXT lies under Export: learnt from one opening of the menu, closed again.
    button = w.place("TfmStatistiky", "btExport")
    w.click_rect(button)
    txt = w.wait(lambda: (a := w.ask({"q": "action", "name": "TXT1"}))["found"] and a, 10, "the Export menu")
    w.key("Escape")
    w.wait(lambda: not w.windows()["activePopup"], 5, "the Export menu to close")
    item = [txt["geometry"][0] - button[0], txt["geometry"][1] - button[1], *txt["geometry"][2:]]

    export = w.data / "export"
    written = set(export.iterdir()) if export.exists() else set()

    def text_file():
        if not export.exists():
            return None
        return next((p for p in set(export.iterdir()) - written if p.suffix.lower() == ".txt"), None)

    # The click comes 0.1 s after the press whatever the program does, as a quick hand's would. A
    # machine too busy to show the menu within that time (the suite's other tests) has the click
    # land where no menu was yet, as it would for that hand: such a round tells nothing of the
    # program, so it is given again with the next day; a menu shown in time that misses the click,
    # or a menu late every time, fails.
    def settles(condition, seconds):
        try:
            return w.wait(condition, seconds, "")
        except Failure:
            return None

    w.watch(names=["PopupMenu1"])
    attempts = 4
    for attempt in range(1, attempts + 1):
        # The From date a day later: its figures are still to be computed when Export is pressed.
        w.click("TfmStatistiky", "dtpDatumOd")
        w.key("Home")
        w.wait_widget("TfmStatistiky", "dtpDatumOd", lambda a: a["focus"] and a["sectionKind"] == "day", 5,
                      "the day section of the From date")
        shown_before = len(w.shown())
        button = w.place("TfmStatistiky", "btExport")
        press = (button[0] + button[2] // 2, button[1] + button[3] // 2)
        choice = (button[0] + item[0] + item[2] // 2, button[1] + item[1] + item[3] // 2)
        w.note(f"Up, then Export pressed at {press}, TXT clicked at {choice} 0.1 s later")
        # In one go, so that the press comes well before the new date settles however busy the
        # machine is (should its figures be computed first, their progress would take the press).
        given = time.monotonic()
        w.xdotool("key", "--clearmodifiers", "Up", "mousemove", *press, "mousedown", 1, "sleep", "0.03", "mouseup",
                  1, "sleep", "0.07", "mousemove", *choice, "click", 1)
        w.last_click = None
        menu = w.wait(lambda: w.shown()[shown_before:], 10, "the Export menu")[0]
        # The click was given no sooner than 0.1 s after `given`; the menu takes it from a few
        # milliseconds after it showed.
        late = menu["at"] > given + 0.08
        if late and not settles(text_file, 2):
            w.note(f"round {attempt}: the menu showed {menu['at'] - given:.2f} s after the press was given, "
                   "after the click")
            w.key("Escape")
            w.wait(lambda: not w.windows()["activePopup"], 5, "the Export menu to close")
            statistics_settled(w)
            before = statistics_distance(w)
            continue
        try:
            path = w.wait(text_file, 20, "a text file in the export folder")
        except Failure:
            w.screenshot("quick-click")
            raise Failure(f"the click on TXT a tenth of a second after the press on Export was lost: no file was "
                          f"written (the menu showed {menu['at'] - given:.2f} s after the press was given)")
        break
    else:
        raise Failure(f"the Export menu showed after the click, 0.1 s after the press, {attempts} times")
    moved = (datetime.date(2024, 1, 1) + datetime.timedelta(days=attempt)).isoformat()
    w.wait_widget("TfmStatistiky", "dtpDatumOd", lambda a: a["value"] == moved, 5, "the From date moved")
    settled = w.wait(lambda: (d := statistics_distance(w)) != before and d, 20,
                     "the total distance of the new period")
    label = w.texts("Dialogs", "dlgStatTotalDistance")
    lines = w.wait(lambda: [l for l in path.read_text(encoding="utf-8-sig").splitlines() if l.startswith(label)],
                   10, "the text file's total distance")
    w.note(f"total distance {before}, then {settled} for the new period; the file: {lines[0]!r}")
    if settled not in lines[0]:
        raise Failure(f"the text file says {lines[0]!r}; the window shows {settled} for the new period "
                      f"({before} before)")


SCENARIOS = [
    ("first_start", first_start, 90),
    ("keys_office", keys_office, 90),
    ("keys_office_code_lists", keys_office_code_lists, 90),
    ("keys_other_code_lists", keys_other_code_lists, 90),
    ("keys_ledgers", keys_ledgers, 90),
    ("keys_trips", keys_trips, 90),
    ("keys_on_press", keys_on_press, 90),
    ("typed_dates", typed_dates, 90),
    ("import_csv_small", import_csv_small, 60),
    ("import_csv_large", import_csv_large, 240),
    ("import_check_unreadable", import_check_unreadable, 60),
    ("backup", backup, 60),
    ("backup_full_disk", backup_full_disk, 60),
    ("db_maintenance", db_maintenance, 60),
    ("db_maintenance_large", db_maintenance_large, 120),
    ("start_without_search_indexes", start_without_search_indexes, 120),
    ("expenditure_import", expenditure_import, 60),
    ("take_over", take_over, 90),
    ("use_refused_database", use_refused_database, 60),
    ("window_frame_on_screen", window_frame_on_screen, 60),
    ("currency_conversion", currency_conversion, 60),
    ("template_import", template_import, 60),
    ("sigterm_with_box", sigterm_with_box, 60),
    ("statistics_date_keys", statistics_date_keys, 60),
    ("statistics_export_after_page_switch", statistics_export_after_page_switch, 60),
    ("type_ahead_editors", type_ahead_editors, 150),
    ("type_ahead_long_work", type_ahead_long_work, 120),
    ("type_ahead_menu_commands", type_ahead_menu_commands, 60),
    # Their limits include the making of their 200,000 refuellings (one of them waits for the
    # other's), which takes a minute on a busy machine.
    ("sigterm_during_conversion", sigterm_during_conversion, 180),
    ("cancel_conversion", cancel_conversion, 180),
    ("statistics_export_quick_click", statistics_export_quick_click, 90),
]


def run_scenario(name, build, out, slow=1.0):
    """Runs one scenario; True when it passed. A failure prints its reason and what was on the
    screen."""
    table = {entry[0]: entry for entry in SCENARIOS}
    _, function, limit = table[name]
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("failure-*"):
        old.unlink()
    w = World(build, out, name, slow=slow)

    def over_time(*_):
        raise TimeLimit()

    previous = signal.signal(signal.SIGALRM, over_time)
    signal.alarm(int(limit * slow))
    began = time.monotonic()
    reason = None
    try:
        w.note(f"scenario {name}")
        w.start_x_in_background()
        function(w)
    except TimeLimit:
        reason = f"hung: ran past its time limit of {int(limit * slow)} s"
    except Hung as e:
        reason = f"hung: {e}"
    except Failure as e:
        reason = str(e)
    except Exception:
        reason = "the driver failed:\n" + traceback.format_exc()
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, previous)
    details = []
    try:
        if reason:
            details = w.failure_report()
    finally:
        # Whatever happened, nothing the scenario started outlives it.
        w.stop_all()
        w.remove()
    elapsed = time.monotonic() - began
    if not reason:
        print(f"PASS {name} ({elapsed:.1f} s)")
        return True
    print(f"FAIL {name} ({elapsed:.1f} s): {reason}")
    for line in details:
        print("  " + line)
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("scenario", nargs="?")
    parser.add_argument("--build", default=str(SOURCE / "build"), help="the build tree (default: build)")
    parser.add_argument("--out", help="the folder for failure output (default: BUILD/e2e/out/SCENARIO)")
    parser.add_argument("--list", action="store_true", help="list the scenarios with their time limits")
    args = parser.parse_args()
    slow = float(os.environ.get("VOZLOG_E2E_SLOW", "1"))
    if args.list:
        for name, _, limit in SCENARIOS:
            print(name, limit)
        return 0
    if args.scenario not in {entry[0] for entry in SCENARIOS}:
        parser.error(f"unknown scenario {args.scenario!r}; --list names them")
    out = args.out or str(Path(args.build).resolve() / "e2e" / "out" / args.scenario)
    return 0 if run_scenario(args.scenario, args.build, out, slow) else 1


if __name__ == "__main__":
    sys.exit(main())
