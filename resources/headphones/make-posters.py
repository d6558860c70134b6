#!/usr/bin/env python3
"""Writes the headphone posters ("<resource>-poster.png", 256 x 256, transparent) into this folder: the
project's own drawings of each headset the island knows by name, from plain shapes. Each is an SVG
text rasterised by ImageMagick's `convert`. Run once; the PNG files are committed and compiled in as
":/Headphones/<resource>-poster.png".
"""
import subprocess
from pathlib import Path

# The over-ear headset in its colours: (cups, cushions and band).
COLOURS = {
    "space-gray": ("#62656b", "#3a3c40"),
    "sky-blue": ("#a9c6d8", "#7f9fb3"),
    "midnight": ("#353b48", "#23272f"),
    "starlight": ("#eadfcb", "#c9bca4"),
    "orange": ("#f2a56b", "#cf7f45"),
    "purple": ("#b9a5d6", "#907cb2"),
    "red": ("#eaa4ad", "#c87b86"),
    "silver": ("#e2e3e5", "#b4b6ba"),
    "green": ("#bccfb3", "#8fa886"),
    "blue": ("#5d7dae", "#3e5a86"),
}


def over_ear(body, shade):
    return f"""
  <path d="M58 132 C58 40 198 40 198 132" fill="none" stroke="{shade}" stroke-width="14" stroke-linecap="round"/>
  <path d="M70 120 C70 58 186 58 186 120" fill="none" stroke="#2b2b2e" stroke-width="10" stroke-linecap="round"/>
  <rect x="30" y="112" width="62" height="96" rx="28" fill="{body}"/>
  <rect x="164" y="112" width="62" height="96" rx="28" fill="{body}"/>
  <rect x="78" y="120" width="20" height="80" rx="10" fill="{shade}"/>
  <rect x="158" y="120" width="20" height="80" rx="10" fill="{shade}"/>
  <circle cx="52" cy="130" r="6" fill="{shade}"/>
  <rect x="196" y="124" width="16" height="8" rx="4" fill="{shade}"/>
"""


def earbud(x, mirrored, stem, tip, sensor):
    """One bud whose head centres at (x, 96); `stem` long, with a silicone `tip` and an optical `sensor`."""
    side = -1 if mirrored else 1
    parts = [f'<ellipse cx="{x}" cy="96" rx="34" ry="36" fill="#f4f4f6" stroke="#c9cacd" stroke-width="3"/>']
    if tip:
        parts.append(f'<ellipse cx="{x - 30 * side}" cy="102" rx="16" ry="14" fill="#dedfe2" stroke="#bfc0c4" stroke-width="3"/>')
    parts.append(f'<rect x="{x + 8 * side - 11}" y="100" width="22" height="{stem}" rx="11" fill="#f4f4f6" stroke="#c9cacd" stroke-width="3"/>')
    parts.append(f'<rect x="{x + 8 * side - 6}" y="{96 + stem - 8}" width="12" height="6" rx="3" fill="#9d9ea3"/>')
    parts.append(f'<ellipse cx="{x + 12 * side}" cy="84" rx="9" ry="5" fill="#2b2b2e"/>')
    if sensor:
        parts.append(f'<circle cx="{x - 10 * side}" cy="112" r="4" fill="#2b2b2e"/>')
    return "\n  ".join(parts)


def buds(stem, tip, sensor=False):
    return earbud(78, False, stem, tip, sensor) + "\n  " + earbud(178, True, stem, tip, sensor)


POSTERS = {f"airpods-max-{suffix}": over_ear(*colours) for suffix, colours in COLOURS.items()}
POSTERS.update({
    "airpods-pro-3": buds(86, True, sensor=True),
    "airpods-pro-2": buds(80, True, sensor=True),
    "airpods-pro": buds(80, True),
    "airpods-4": buds(96, False, sensor=True),
    "airpods-3": buds(96, False),
})


def main():
    folder = Path(__file__).parent
    for name, shapes in POSTERS.items():
        svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">{shapes}</svg>'
        subprocess.run(["convert", "-background", "none", "svg:-", f"png32:{folder / (name + '-poster.png')}"],
                       input=svg.encode(), check=True)


if __name__ == "__main__":
    main()
