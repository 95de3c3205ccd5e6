#!/usr/bin/python3
"""korvel-deck import against chafa, the converter a user would reach for.

    bench/pictures.py BUILD_DIR [--repeats N] [--side-by-side DOCS_DIR]

Timing: a 4000 x 3000 picture (a test photograph of Debian's python3-skimage,
enlarged) as JPEG and as PNG; each converter is run --repeats times on each,
alternating, and the medians are compared: the goal is korvel-deck within 5
times chafa's time. chafa runs as the formats notes give it:
`chafa --format symbols --colors 16 --size 80x25 PICTURE`.

Quality: on each photograph, both converters' cells drawn by ansilove and
measured against the photograph fitted to 640 x 400 (cover): PSNR after a
Gaussian blur of 4 pixels, PSNR, SSIM. chafa is given the same fitted picture
and the same glyphs (--symbols space+solid+half+stipple: blank, full, half
and shade blocks, which code page 437 has), so both are drawn in the VGA font.

--side-by-side DOCS_DIR writes DOCS_DIR/pictures-NAME.png for two
photographs: ours (korvel-headless --export png) on the left, chafa's
(through ansilove) on the right.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chafa_cells import cells_of  # noqa: E402

try:
    import numpy as np
    from PIL import Image
    import skimage
    from skimage import filters, io
    from skimage.metrics import peak_signal_noise_ratio, structural_similarity
except ImportError as missing:
    sys.exit(f"needs python3-skimage (and its numpy and PIL): {missing}")

DATA = os.path.join(os.path.dirname(skimage.__file__), "data")
PHOTOGRAPHS = ["astronaut.png", "chelsea.png", "coffee.png", "rocket.jpg", "motorcycle_left.png"]
SIDE_BY_SIDE = ["astronaut.png", "coffee.png"]
CHAFA = ["chafa", "--format", "symbols", "--colors", "16", "--size", "80x25"]
CHAFA_CP437 = CHAFA + ["--symbols", "space+solid+half+stipple"]


def fitted(path):
    """The photograph brought to 640 x 400 as --fit cover does."""
    image = Image.open(path).convert("RGB")
    w, h = image.size
    scale = max(640 / w, 400 / h)
    cw, ch = 640 / scale, 400 / scale
    left, top = (w - cw) / 2, (h - ch) / 2
    return image.resize((640, 400), Image.BILINEAR if scale > 1 else Image.BOX,
                        box=(left, top, left + cw, top + ch))


def ansilove_png(cells, ice, folder, name):
    binary, png = os.path.join(folder, name + ".bin"), os.path.join(folder, name + ".png")
    with open(binary, "wb") as f:
        f.write(cells)
    subprocess.run(["ansilove", "-b", "8", "-c", "80"] + (["-i"] if ice else []) +
                   ["-o", png, binary], check=True, stdout=subprocess.DEVNULL)
    return png


def measure(target, png):
    drawn = io.imread(png)[:, :, :3].astype(np.float64)
    target = np.asarray(target, dtype=np.float64)
    blur = lambda image: filters.gaussian(image, sigma=4, channel_axis=-1, preserve_range=True)
    return (peak_signal_noise_ratio(blur(target), blur(drawn), data_range=255),
            peak_signal_noise_ratio(target, drawn, data_range=255),
            structural_similarity(target, drawn, channel_axis=-1, data_range=255))


def ours(deck, picture, folder):
    deb = os.path.join(folder, "OURS.DEB")
    subprocess.run([deck, "import", picture, "-o", deb], check=True, stdout=subprocess.DEVNULL)
    with open(deb, "rb") as f:
        return f.read()[7:4007]


def theirs(picture):
    out = subprocess.run(CHAFA_CP437 + [picture], check=True, capture_output=True, text=True)
    cells, unknown = cells_of(out.stdout)
    if unknown:
        print(f"  (chafa drew {unknown} symbols code page 437 lacks: drawn as blanks)")
    return cells


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def timing(deck, folder, repeats):
    big = Image.open(os.path.join(DATA, "chelsea.png")).convert("RGB").resize((4000, 3000),
                                                                               Image.LANCZOS)
    print(f"4000 x 3000 pixels (chelsea.png enlarged), medians of {repeats} runs each:")
    worst = 0
    for extension, options in ((".jpg", {"quality": 92}), (".png", {})):
        picture = os.path.join(folder, "big" + extension)
        big.save(picture, **options)
        ours_s, chafa_s = [], []
        for _ in range(repeats):
            ours_s.append(timed([deck, "import", picture, "-o", os.path.join(folder, "BIG.DEB")]))
            chafa_s.append(timed(CHAFA + [picture]))
        a, b = statistics.median(ours_s), statistics.median(chafa_s)
        worst = max(worst, a / b)
        print(f"  {extension[1:].upper():4} {os.path.getsize(picture) / 1e6:5.1f} MB: "
              f"korvel-deck import {a * 1000:6.0f} ms, chafa {b * 1000:6.0f} ms, "
              f"ratio {a / b:4.1f} (goal: at most 5)")
    return worst


def quality(deck, folder):
    print("closeness to the photograph fitted to 640 x 400, drawn by ansilove "
          "(blurred PSNR / PSNR / SSIM):")
    for name in PHOTOGRAPHS:
        path = os.path.join(DATA, name)
        if not os.path.exists(path):
            continue
        target = fitted(path)
        fit = os.path.join(folder, "fit.png")
        target.save(fit)
        a = measure(target, ansilove_png(ours(deck, path, folder), False, folder, "ours"))
        b = measure(target, ansilove_png(theirs(fit), True, folder, "chafa"))
        print(f"  {name:20} korvel-deck {a[0]:5.2f} dB / {a[1]:5.2f} dB / {a[2]:.3f}   "
              f"chafa {b[0]:5.2f} dB / {b[1]:5.2f} dB / {b[2]:.3f}")


def side_by_side(build, docs, folder):
    deck = os.path.join(build, "deck", "korvel-deck")
    headless = os.path.join(build, "programs", "korvel-headless")
    os.makedirs(docs, exist_ok=True)
    for name in SIDE_BY_SIDE:
        path = os.path.join(DATA, name)
        slides = os.path.join(folder, "slides")
        shutil.rmtree(slides, ignore_errors=True)
        os.makedirs(slides)
        subprocess.run([deck, "import", path, "-o", os.path.join(slides, "01PHOTO.DEB")],
                       check=True, stdout=subprocess.DEVNULL)
        # A text whose window is one blank line in the corner, under a black cell.
        with open(os.path.join(slides, "01PHOTO.DET"), "wb") as f:
            f.write(b"1,1,1,1,0,0,0\r\n \r\n\x1a")
        out = os.path.join(folder, "export")
        shutil.rmtree(out, ignore_errors=True)
        subprocess.run([headless, "--export", "png", "--output", out,
                        os.path.join(slides, "01PHOTO.DEB")], check=True, stdout=subprocess.DEVNULL)
        left = Image.open(os.path.join(out, sorted(os.listdir(out))[0])).convert("RGB")
        fit = os.path.join(folder, "fit.png")
        fitted(path).save(fit)
        right = Image.open(ansilove_png(theirs(fit), True, folder, "chafa")).convert("RGB")
        both = Image.new("RGB", (640 * 2 + 16, 400), (255, 255, 255))
        both.paste(left.crop((0, 0, 640, 400)), (0, 0))
        both.paste(right.crop((0, 0, 640, 400)), (656, 0))
        target = os.path.join(docs, "pictures-" + os.path.splitext(name)[0] + ".png")
        both.save(target, optimize=True)
        print(f"wrote {target}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--repeats", type=int, default=7)
    parser.add_argument("--side-by-side", metavar="DOCS_DIR")
    args = parser.parse_args()
    for tool in ("chafa", "ansilove"):
        if shutil.which(tool) is None:
            sys.exit(f"needs {tool} (apt-get install {tool})")
    deck = os.path.join(args.build, "deck", "korvel-deck")
    with tempfile.TemporaryDirectory(prefix="korvel-pictures-") as folder:
        if args.side_by_side:
            side_by_side(args.build, args.side_by_side, folder)
            return 0
        worst = timing(deck, folder, args.repeats)
        quality(deck, folder)
    return 0 if worst <= 5 else 1


if __name__ == "__main__":
    sys.exit(main())
