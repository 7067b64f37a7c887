# Shared by the end-to-end tests: $1 game binary, $2 data directory, $3 source.
set -eu
GAME=$1
DATA=$2
SRC=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
INPUTS=$SRC/tests/e2e/inputs
# The player's own settings stay out of the tests, and the tests out of them.
export XDG_CONFIG_HOME="$WORK/config"
export XDG_STATE_HOME="$WORK/state"

# Robust pixel probes of a screenshot: probe table|cloth FILE.png
probe() {
    python3 "$SRC/tests/e2e/probe.py" "$@"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs python code on a state file: expect_state FILE 'python expression' MESSAGE
expect_state() {
    python3 - "$1" "$2" "$3" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
balls = s["balls"]
ok = eval(sys.argv[2], {"s": s, "balls": balls, "math": __import__("math")})
if not ok:
    print("FAIL:", sys.argv[3], file=sys.stderr)
    print(json.dumps({k: v for k, v in s.items() if k != "balls"}), file=sys.stderr)
    sys.exit(1)
PY
}
