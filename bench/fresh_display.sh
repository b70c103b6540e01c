# A fresh Xvfb of the game's portrait size for one measured run, so that no run inherits another's
# server state. Sourced by the window benchmarks:
#   start_display   starts it on the first free display number; sets DISPLAY_NUMBER and XVFB_PID
#   stop_display    ends it
start_display() {
  local n
  for n in $(seq 90 140); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || break; done
  Xvfb :$n -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  DISPLAY_NUMBER=$n
  for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.02; done
  sleep 0.2
}

stop_display() {
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
}
