#!/usr/bin/env python3
"""tools/check-layers on small trees: an include down the engine's folder order
passes, one up it, one from an unlisted folder and one up a layer fail; SDL's
headers and __EMSCRIPTEN__ pass only in their platform folders.
Usage: check_layers_test.py PATH_TO_CHECK_LAYERS"""
import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]
CASES = [
    # (file, its include or whole line, should pass, text the failure names)
    ("engine/engine/ui/Button.h", "engine/core/Object.h", True, ""),
    ("engine/engine/platform/sdl/SdlBackend.cpp", "engine/runtime/Runtime.h", True, ""),
    ("engine/engine/core/Object.h", "engine/ui/Rect.h", False, "above core in the engine order"),
    ("engine/engine/runtime/Runtime.cpp", "engine/platform/sdl/SdlBackend.h", False, "above runtime"),
    ("engine/engine/attic/Old.h", "engine/core/Object.h", False, 'engine folder "attic" is not in'),
    ("framework/app/App.h", "game/MainController.h", False, "from a layer above"),
    ("engine/engine/platform/sdl/DesktopApp.cpp", "engine/platform/web/BrowserLoop.h", False,
     "above platform/sdl"),
    ("engine/engine/platform/web/BrowserLoop.cpp", "#include <SDL.h>", True, ""),
    ("engine/engine/ui/Button.cpp", "#include <SDL2/SDL_events.h>", False, "SDL header"),
    ("framework/app/App.cpp", "#include <SDL_image.h>", False, "SDL header"),
    ("engine/engine/platform/web/WebPlatform.cpp", "#ifdef __EMSCRIPTEN__", True, ""),
    ("apps/web/WebProbe.cpp", "#ifdef __EMSCRIPTEN__", True, ""),
    ("engine/engine/core/SceneSystem.h", "#ifdef __EMSCRIPTEN__", False, "__EMSCRIPTEN__ outside"),
    ("apps/dino-puzzle/main.cpp", "#ifndef __EMSCRIPTEN__", False, "__EMSCRIPTEN__ outside"),
]

failed = 0
for path, include, passes, message in CASES:
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, os.path.dirname(path)))
        with open(os.path.join(root, path), "w") as f:
            f.write((include if include.startswith("#") else f'#include "{include}"') + "\n")
        run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        ok = (run.returncode == 0) == passes and message in run.stdout
        if not ok:
            failed += 1
            print(f"FAIL {path} -> {include}: exit {run.returncode}\n{run.stdout}")
print(f"{len(CASES) - failed} of {len(CASES)} cases as expected")
sys.exit(1 if failed else 0)
