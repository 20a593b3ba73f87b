#!/usr/bin/env python3
"""Checks the release archive's guide page, unpacked, as a browser shows it.

  guide_page_test.py PAGE.html REPOSITORY SCREENSHOT.png

The page's markup, read here: UTF-8 declared, in Chinese, no script, no frame or object, no
style sheet or font from anywhere, and a web address only where the reader clicks it (an <a
href>). Then headless Chromium, driven over its DevTools pipe (no port, no extra package) and
started without network where the machine allows it (a network namespace of its own), opens
the page over file:// and reports:
  - every request the page makes: only the page itself and data: addresses may appear;
  - every picture: decoded, at the size of its PNG in docs/, with more than a few colours;
  - every heading the README, docs/*.md and the page itself link to: present as an id of a
    heading, and the browser scrolls to it when the address names it;
  - every section heading of docs/使用说明.md shown on the page;
and a screenshot of the page's top is saved to SCREENSHOT.png. Exit code 1 on any failure.
"""
import base64
import fcntl
import html.parser
import json
import os
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse

failures = []


def check(ok, what):
    print(("  ok       " if ok else "  FAILED   ") + what)
    if not ok:
        failures.append(what)


class Markup(html.parser.HTMLParser):
    """Collects the tags, the attributes that hold web addresses and the style text."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = set()
        self.web_attributes = []  # (tag, attribute, value) holding http(s)://
        self.lang = None
        self.charset = None
        self.in_style = False
        self.style = ""
        self.handlers = []  # on... attributes

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        for name, value in attrs:
            value = value or ""
            if name.startswith("on"):
                self.handlers.append(f"{tag} {name}")
            if re.search(r"https?://", value, re.I):
                self.web_attributes.append((tag, name, value))
            if tag == "html" and name == "lang":
                self.lang = value
            if tag == "meta" and name == "charset":
                self.charset = value
        self.in_style = tag == "style"

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False

    def handle_data(self, data):
        if self.in_style:
            self.style += data


def check_markup(text):
    print("== the page's markup")
    markup = Markup()
    markup.feed(text)
    check(markup.charset is not None and markup.charset.lower() == "utf-8"
          and text.lower().find("<meta charset") < 1024,
          "UTF-8 declared in the first 1024 bytes")
    check((markup.lang or "").lower().startswith("zh"), f"lang is Chinese ({markup.lang})")
    for tag in ("script", "iframe", "frame", "object", "embed", "link", "base", "applet"):
        check(tag not in markup.tags, f"no <{tag}>")
    check(not markup.handlers, "no event handler attributes" + (
        f": {markup.handlers}" if markup.handlers else ""))
    check("javascript:" not in text.lower(), "no javascript: address")
    check(not re.search(r"url\s*\(|@import", markup.style, re.I),
          "the style sheet loads nothing (no url(), no @import)")
    clicked_only = all(tag == "a" and name == "href" for tag, name, _ in markup.web_attributes)
    addresses = sorted({value for _, _, value in markup.web_attributes})
    check(clicked_only, "web addresses only in links the reader clicks: " + (", ".join(addresses) or "none"))
    sources = re.findall(r'<img[^>]*\ssrc="([^"]*)"', text)
    check(sources and all(s.startswith("data:image/png;base64,") for s in sources),
          f"{len(sources)} pictures, each embedded as a data: address")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def linked_fragments(repo):
    """The headings of the guide that the README, docs/*.md and the guide itself link to."""
    fragments = set()
    guide = "使用说明.md"
    sources = [os.path.join(repo, "README.md")] + [
        os.path.join(repo, "docs", name) for name in sorted(os.listdir(os.path.join(repo, "docs")))
        if name.endswith(".md")]
    for path in sources:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for target in re.findall(r"\]\(([^)\s]+)\)", text):
            target = urllib.parse.unquote(target)
            page, _, fragment = target.partition("#")
            if not fragment:
                continue
            if page.endswith(guide) or (page == "" and os.path.basename(path) == guide):
                fragments.add(fragment)
    return sorted(fragments)


class Browser:
    """Headless Chromium over --remote-debugging-pipe: JSON messages ended by NUL, written to
    its descriptor 3 and read from its descriptor 4."""

    def __init__(self, profile, isolate):
        # The child's ends above 9, out of the way of the descriptors 3 and 4 they become.
        low_r, self.to_chrome = os.pipe()
        self.from_chrome, low_w = os.pipe()
        to_chrome_r = fcntl.fcntl(low_r, fcntl.F_DUPFD_CLOEXEC, 10)
        from_chrome_w = fcntl.fcntl(low_w, fcntl.F_DUPFD_CLOEXEC, 10)
        os.close(low_r)
        os.close(low_w)
        command = [
            "chromium", "--headless=new", "--no-sandbox", "--disable-gpu",
            "--remote-debugging-pipe", f"--user-data-dir={profile}",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-extensions",
            "--disable-default-apps", "--mute-audio", "--hide-scrollbars",
            # Should anything still try the network: no proxy that answers, no name that resolves.
            "--proxy-server=http://127.0.0.1:9", "--host-resolver-rules=MAP * ~NOTFOUND",
            "about:blank",
        ]
        if isolate:
            command = ["unshare", "--net", "--"] + command
        shell = f'exec "$@" 3<&{to_chrome_r} 4>&{from_chrome_w} {to_chrome_r}<&- {from_chrome_w}>&-'
        self.log = open(os.path.join(profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(["bash", "-c", shell, "chromium"] + command,
                                        pass_fds=(to_chrome_r, from_chrome_w),
                                        stdout=self.log, stderr=self.log)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("Chromium did not answer in time")
            ready, _, _ = select.select([self.from_chrome], [], [], left)
            if ready:
                chunk = os.read(self.from_chrome, 1 << 20)
                if not chunk:
                    raise EOFError("Chromium closed its pipe")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_chrome, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def wait_event(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        for i, event in enumerate(self.events):
            if event.get("method") == method:
                return self.events.pop(i)
        while True:
            event = self._read_message(deadline)
            if event.get("method") == method:
                return event
            self.events.append(event)

    def evaluate(self, session, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, session)
        if "exceptionDetails" in result:
            raise RuntimeError(f"evaluation failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()


PICTURES = """(async () => {
  const out = [];
  for (const img of Array.from(document.images)) {
    let decoded = true;
    try { await img.decode(); } catch (e) { decoded = false; }
    let colours = 0;
    if (decoded && img.naturalWidth > 0) {
      const canvas = document.createElement('canvas');
      canvas.width = img.naturalWidth; canvas.height = img.naturalHeight;
      const context = canvas.getContext('2d');
      context.drawImage(img, 0, 0);
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const seen = new Set();
      for (let i = 0; i < data.length && seen.size < 64; i += 4 * 97) {
        seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
      colours = seen.size;
    }
    out.push({alt: img.alt, width: img.naturalWidth, height: img.naturalHeight,
              complete: img.complete, decoded: decoded, colours: colours});
  }
  return out;
})()"""

ANCHORS = """(() => {
  const ids = {};
  for (const element of document.querySelectorAll('[id]')) ids[element.id] = element.tagName;
  const internal = Array.from(document.querySelectorAll('a[href^="#"]'))
    .map(a => decodeURIComponent(a.getAttribute('href').slice(1)));
  const headings = Array.from(document.querySelectorAll('h1, h2, h3')).map(h => h.textContent);
  return {ids: ids, internal: internal, headings: headings, charset: document.characterSet,
          lang: document.documentElement.lang, title: document.title};
})()"""

SCROLL_TO = """(async (fragment) => {
  window.scrollTo(0, 0);
  location.hash = '#' + encodeURIComponent(fragment);
  await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
  const element = document.getElementById(fragment);
  const top = element.getBoundingClientRect().top;
  const atBottom = window.scrollY + window.innerHeight >= document.documentElement.scrollHeight - 2;
  return {top: top, scrollY: window.scrollY, atBottom: atBottom};
})"""


def check_in_browser(page, repo, screenshot):
    guide = os.path.join(repo, "docs", "使用说明.md")
    with open(guide, encoding="utf-8") as f:
        guide_text = f.read()
    pictures = re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", guide_text)
    expected_sizes = [png_size(os.path.join(repo, "docs", p)) for p in pictures]
    sections = [h.strip() for h in re.findall(r"^## (.+)$", guide_text, re.M)]
    fragments = linked_fragments(repo)

    isolate = shutil.which("unshare") and subprocess.run(
        ["unshare", "--net", "--", "true"], capture_output=True).returncode == 0
    print("== the page in headless Chromium (%s)" % (
        "in a network namespace of its own: no network" if isolate
        else "no network namespace here: a proxy that does not answer and no name resolution"))
    url = "file://" + urllib.parse.quote(os.path.abspath(page))
    profile = tempfile.mkdtemp(prefix="vesk-chromium.")
    browser = Browser(profile, isolate)
    try:
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.call("Target.attachToTarget",
                               {"targetId": target, "flatten": True})["sessionId"]
        browser.call("Network.enable", session=session)
        browser.call("Page.enable", session=session)
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": 1000, "height": 1300, "deviceScaleFactor": 1, "mobile": False},
                     session)
        browser.events.clear()
        browser.call("Page.navigate", {"url": url}, session)
        browser.wait_event("Page.loadEventFired")
        # Give anything late a moment to show up as a request.
        time.sleep(0.5)
        browser.call("Runtime.evaluate", {"expression": "1"}, session)

        requests = [e["params"]["request"]["url"] for e in browser.events
                    if e.get("method") == "Network.requestWillBeSent"]
        failed = [e["params"] for e in browser.events if e.get("method") == "Network.loadingFailed"]
        outside = [u for u in requests if u != url and not u.startswith("data:")]
        check(url in requests, "the page was loaded over file://")
        check(not outside, "no request leaves the page: %d requests, %s" % (
            len(requests), "all file:// of the page or data:" if not outside
            else "outside: " + ", ".join(outside)))
        check(not failed, "no request failed" + ("" if not failed else f": {failed}"))

        print("== pictures")
        found = browser.evaluate(session, PICTURES)
        check(len(found) == len(expected_sizes),
              f"{len(found)} pictures on the page, {len(expected_sizes)} in the guide")
        for picture, (name, size) in zip(found, zip(pictures, expected_sizes)):
            check(picture["decoded"] and picture["complete"]
                  and (picture["width"], picture["height"]) == size and picture["colours"] > 8,
                  f"{name} ({picture['alt']}): decoded {picture['width']}x{picture['height']}"
                  f" (PNG {size[0]}x{size[1]}), {picture['colours']} colours sampled")

        print("== headings and links")
        anchors = browser.evaluate(session, ANCHORS)
        check(anchors["charset"] == "UTF-8", f"read as {anchors['charset']}")
        check(anchors["lang"].startswith("zh"), f"lang {anchors['lang']}, title {anchors['title']}")
        shown = [h.strip() for h in anchors["headings"]]
        missing = [s for s in sections if s not in shown]
        check(not missing, f"all {len(sections)} sections of the guide shown"
              + (f"; missing: {missing}" if missing else ""))
        internal = sorted(set(anchors["internal"]))
        broken = [f for f in internal if f not in anchors["ids"]]
        check(internal and not broken,
              f"{len(internal)} links within the page lead to an id" + (f"; broken: {broken}" if broken else ""))
        for fragment in fragments:
            tag = anchors["ids"].get(fragment)
            ok = tag in ("H1", "H2", "H3")
            where = None
            if ok:
                where = browser.evaluate(session, SCROLL_TO + "(" + json.dumps(fragment) + ")")
                ok = where["scrollY"] > 0 and (abs(where["top"]) < 2 or where["atBottom"])
            check(ok, f"#{fragment}, linked from the README or the guide: "
                  + (f"a {tag}, scrolled to (top {where['top']:.0f})" if ok
                     else f"element {tag}, {where}"))

        browser.evaluate(session, "(() => { location.hash = ''; window.scrollTo(0, 0); return 0; })()")
        time.sleep(0.2)
        shot = browser.call("Page.captureScreenshot", {"format": "png"}, session)["data"]
        with open(screenshot, "wb") as f:
            f.write(base64.b64decode(shot))
        width, height = png_size(screenshot)
        check(width == 1000 and height == 1300, f"screenshot of the top: {screenshot} ({width}x{height})")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    page, repo, screenshot = argv[1:]
    with open(page, encoding="utf-8") as f:
        text = f.read()
    print(f"guide page {page}, {os.path.getsize(page)} bytes")
    check_markup(text)
    check_in_browser(page, repo, screenshot)
    if failures:
        print(f"guide page: {len(failures)} checks FAILED")
        return 1
    print("guide page: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
