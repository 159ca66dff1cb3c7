"""Puts the page beside the built game in the browser build's folder: index.html, the manifest,
the icons and screenshots, and a service worker that caches the page's files under the build's
version. The page asks for each file by a name carrying that version (nomvia.js?v=VERSION), so no
cache along the way can hand it another build's copy."""
import hashlib
import json
import pathlib
import shutil
import sys

out = pathlib.Path(sys.argv[1])
web = pathlib.Path(__file__).resolve().parents[2] / "src" / "app" / "web"
shutil.copyfile(web / "manifest.webmanifest", out / "manifest.webmanifest")
for name in ("icon-192.png", "icon-512.png", "icon-maskable-192.png", "icon-maskable-512.png",
             "apple-touch-icon.png", "screenshot-Menu.png", "screenshot-BurgerMake.png"):
    shutil.copyfile(out / "assets" / name, out / name)

# What the page loads, and so what plays offline; the rest is for installing.
files = ["nomvia.js", "nomvia.wasm", "nomvia.data", "manifest.webmanifest", "apple-touch-icon.png"]
page = (web / "index.html").read_text()
worker = (web / "sw.js").read_text()
version = hashlib.sha256(worker.encode() + page.encode())
for name in files:
    version.update(name.encode() + b"\0" + (out / name).read_bytes())
version = version.hexdigest()[:16]
(out / "index.html").write_text(page.replace("@VERSION@", version))
worker = worker.replace("@VERSION@", version)
worker = worker.replace("@FILES@", json.dumps(["./" + f + "?v=" + version for f in files]))
(out / "sw.js").write_text(worker)
print("web: build-web is version " + version)
