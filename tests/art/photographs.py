#!/usr/bin/python3
"""korvel-deck import on the test photographs of Debian's python3-skimage,
judged by an outside renderer: the cells are drawn by ansilove (a .BIN of
the background, the VGA font and palette) and compared with the photograph
scaled the same way, as the audience sees it (after a Gaussian blur of 4
pixels) and pixel by pixel.

    photographs.py KORVEL-DECK

Exit 0 when every photograph reaches the figures, 1 when one does not, 77
(skipped) when python3-skimage or ansilove is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
PHOTOGRAPHS = ["astronaut.png", "chelsea.png", "coffee.png", "rocket.jpg", "motorcycle_left.png"]
# (fit, --ice) runs, each on every photograph: the three fits, the last with
# 16 backgrounds.
RUNS = [("cover", False), ("contain", False), ("stretch", True)]
# What every photograph and fit must reach.
BLURRED_PSNR, PLAIN_PSNR, SSIM = 26.0, 15.0, 0.20

try:
    import numpy as np
    import skimage
    from skimage import io, transform, filters
    from skimage.metrics import peak_signal_noise_ratio, structural_similarity
except ImportError as missing:
    print(f"skipped: python3-skimage is not installed ({missing})")
    sys.exit(SKIP)
if shutil.which("ansilove") is None:
    print("skipped: ansilove is not installed")
    sys.exit(SKIP)

data = os.path.join(os.path.dirname(skimage.__file__), "data")


def fitted(photo, fit, width=640, height=400):
    """The photograph brought to 640 x 400 as korvel-deck's --fit says."""
    h, w = photo.shape[:2]
    photo = photo.astype(np.float64)
    if fit == "stretch":
        return transform.resize(photo, (height, width), anti_aliasing=True, preserve_range=True)
    if fit == "cover":
        scale = max(width / w, height / h)
        cw, ch = width / scale, height / scale
        x0, y0 = int(round((w - cw) / 2)), int(round((h - ch) / 2))
        cut = photo[y0:y0 + int(round(ch)), x0:x0 + int(round(cw))]
        return transform.resize(cut, (height, width), anti_aliasing=True, preserve_range=True)
    scale = min(width / w, height / h)
    fw, fh = max(1, round(w * scale)), max(1, round(h * scale))
    out = np.zeros((height, width, 3))
    left, top = (width - fw) // 2, (height - fh) // 2
    out[top:top + fh, left:left + fw] = transform.resize(
        photo, (fh, fw), anti_aliasing=True, preserve_range=True)
    return out


def drawn_by_ansilove(deb, ice, folder):
    """The background's cells as ansilove draws a .BIN of them."""
    with open(deb, "rb") as f:
        cells = f.read()[7:4007]
    binary = os.path.join(folder, "cells.bin")
    png = os.path.join(folder, "cells.png")
    with open(binary, "wb") as f:
        f.write(cells)
    args = ["ansilove", "-b", "8", "-c", "80", "-o", png, binary]
    if ice:
        args.insert(1, "-i")
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    picture = io.imread(png)[:, :, :3].astype(np.float64)
    if picture.shape != (400, 640, 3):
        raise RuntimeError(f"ansilove drew {picture.shape[1]} x {picture.shape[0]} pixels")
    return picture


def measure(target, drawn):
    blur = lambda image: filters.gaussian(image, sigma=4, channel_axis=-1, preserve_range=True)
    blurred = peak_signal_noise_ratio(blur(target), blur(drawn), data_range=255)
    plain = peak_signal_noise_ratio(target, drawn, data_range=255)
    ssim = structural_similarity(target, drawn, channel_axis=-1, data_range=255)
    return blurred, plain, ssim


def main():
    deck = sys.argv[1]
    present = [p for p in PHOTOGRAPHS if os.path.exists(os.path.join(data, p))]
    if not present:
        print(f"skipped: python3-skimage ships none of {PHOTOGRAPHS} in {data}")
        return SKIP
    failures = 0
    with tempfile.TemporaryDirectory(prefix="korvel-photographs-") as folder:
        for name in present:
            for fit, ice in RUNS:
                path = os.path.join(data, name)
                deb = os.path.join(folder, "PHOTO.DEB")
                args = [deck, "import", path, "-o", deb, "--fit", fit] + (["--ice"] if ice else [])
                run = subprocess.run(args, capture_output=True, text=True)
                if run.returncode != 0:
                    print(f"{name}: korvel-deck import failed ({run.returncode}): {run.stderr}")
                    failures += 1
                    continue
                photo = io.imread(path)
                if photo.ndim == 2:
                    photo = np.stack([photo] * 3, axis=-1)
                target = fitted(photo[:, :, :3], fit)
                blurred, plain, ssim = measure(target, drawn_by_ansilove(deb, ice, folder))
                need = (BLURRED_PSNR, PLAIN_PSNR, SSIM)
                ok = blurred >= need[0] and plain >= need[1] and ssim >= need[2]
                failures += not ok
                print(f"{'ok  ' if ok else 'FAIL'} {name} --fit {fit}{' --ice' if ice else ''}: "
                      f"blurred PSNR {blurred:.2f} dB (>= {need[0]}), "
                      f"PSNR {plain:.2f} dB (>= {need[1]}), SSIM {ssim:.3f} (>= {need[2]}); "
                      f"korvel-deck said: {run.stdout.splitlines()[1].strip()}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
