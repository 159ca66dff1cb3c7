"""Puts the page beside the built game in the browser build's folder: index.html, the manifest,
the icons, and a service worker that caches exactly these files under the build's version."""
import hashlib
import json
import pathlib
import shutil
import sys

out = pathlib.Path(sys.argv[1])
web = pathlib.Path(__file__).resolve().parents[2] / "src" / "app" / "web"
for name in ("index.html", "manifest.webmanifest"):
    shutil.copyfile(web / name, out / name)
for name in ("icon-192.png", "icon-512.png", "icon-maskable-512.png"):
    shutil.copyfile(out / "assets" / name, out / name)

files = ["index.html", "manifest.webmanifest", "nomvia.js", "nomvia.wasm", "nomvia.data",
         "icon-192.png", "icon-512.png", "icon-maskable-512.png"]
worker = (web / "sw.js").read_text()
version = hashlib.sha256(worker.encode())
for name in files:
    version.update(name.encode() + b"\0" + (out / name).read_bytes())
worker = worker.replace("@VERSION@", version.hexdigest()[:16])
worker = worker.replace("@FILES@", json.dumps(["./"] + ["./" + f for f in files]))
(out / "sw.js").write_text(worker)
print("web: build-web is version " + version.hexdigest()[:16])
