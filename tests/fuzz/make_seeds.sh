#!/usr/bin/env bash
# Makes the fuzzer's extra seeds (tests/fuzz/seeds/) from the program's own
# pictures with ImageMagick: small variants in the codings and structures the
# program's pictures themselves do not use, so that mutations reach them.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=tests/fuzz/seeds
symbols=src/symbols/pictures
mkdir -p "$out"
convert src/ui/pictures/banner.gif -strip -resize 24x8! -colors 2 "$out/two_colours.gif"
convert src/ui/pictures/banner.gif -strip -resize 16x6! -colors 4 -interlace GIF "$out/interlaced.gif"
convert "$symbols/symbol_05.jpg" -strip -resize 10x10! -colors 8 -transparent white "$out/transparent.gif"
convert -delay 7 -dispose Previous "$symbols/symbol_01.jpg" -dispose Background "$symbols/symbol_02.jpg" \
  -dispose None "$symbols/symbol_03.jpg" -strip -resize 9x9! -colors 4 -loop 0 "$out/local_palettes.gif"
convert "$symbols/symbol_07.jpg" -strip -resize 16x16! -interlace JPEG "$out/progressive.jpg"
convert "$symbols/symbol_08.jpg" -strip -resize 24x16! -sampling-factor 2x2 -interlace JPEG "$out/progressive_420.jpg"
convert "$symbols/symbol_09.jpg" -strip -resize 12x12! -colorspace Gray "$out/grey.jpg"
convert "$symbols/symbol_10.jpg" -strip -resize 16x16! -define jpeg:restart-interval=1 "$out/restarts.jpg"
convert "$symbols/symbol_11.jpg" -strip -resize 17x9! -sampling-factor 1x1 -quality 50 "$out/odd_size_444.jpg"
