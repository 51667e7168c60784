#!/usr/bin/env bash
# Regenerates the sample layout document rolling_page.grdoc of this folder:
# one page with one object of every kind, made from the demo's results (the
# ODF of both engines, the recalculated pole figures, the inverse pole figure
# of the sample normal) and the sample GBCD file random_cubic.TGB.
# Usage: data/samples/make-layout-sample.sh [BUILD_DIR] [DEMO_OUT_DIR]
#   (defaults: build/release and out/demo; the demo is run first when its
#   results are missing)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
demo=${2:-$root/out/demo}
needed=(rolling.HODF rolling_arbitrary.HODF recalc_111.HPF recalc_200.HPF rolling_ND.HIPF)
for f in "${needed[@]}"; do
    if [ ! -f "$demo/$f" ]; then
        "$root/demo/run-demo.sh" "$build" "$demo" >/dev/null
        break
    fi
done
"$build/bin/layout-sample" "$demo" "$here/random_cubic.TGB" "$here/rolling_page.grdoc"
