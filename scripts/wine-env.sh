# Wine set-up shared by the scripts; sourced, defines functions only.

# Quiet Wine that never asks to install its optional runtimes, and lets a
# crashing program end instead of holding it in the debugger.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe=d"

# Uses prefix as WINEPREFIX, initialising it once when it is new. The lock
# keeps parallel test runs from initialising the same prefix twice.
tb_wine_prefix() {
  export WINEPREFIX=$1
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -e "$WINEPREFIX/system.reg" ]; then
      wine wineboot -i >/dev/null 2>&1
      wineserver -w
    fi
    tb_wine_fonts
  ) 9>"$WINEPREFIX/.tb-init.lock"
}

# Debian's Wine reads fonts from the prefix's Fonts folder and fontconfig's
# folders, never from its own data folder where fonts-wine puts Wine's fonts.
# The prefix's registry still maps "MS Sans Serif" to sserife.fon, as a
# Windows does, so without the file the font mapper draws the layouts'
# face as a system sans face (Liberation Sans, wider). Linked on every use,
# so that prefixes made before get them too.
tb_wine_fonts() {
  local fonts=/usr/share/wine/fonts
  [ -d "$fonts" ] || return 0
  ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
}

# Starts Xvfb on a display it picks itself with openbox on it, and exports
# DISPLAY; tb_xvfb_stop ends both.
tb_xvfb_start() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  tb_xvfb_pid=$!
  local tries=0
  until [ -s "$number_file" ]; do
    if ! kill -0 "$tb_xvfb_pid" 2>/dev/null || [ $tries -ge 100 ]; then
      echo "Xvfb did not start" >&2
      rm -f "$number_file"
      return 1
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
  export DISPLAY=":$(head -n 1 "$number_file")"
  rm -f "$number_file"
  # A desktop has a window manager: without one, nothing minimizes and
  # activation follows rules no user meets.
  openbox --sm-disable >/dev/null 2>&1 &
  tb_window_manager_pid=$!
}

tb_xvfb_stop() {
  if [ -n "${tb_window_manager_pid:-}" ]; then
    kill "$tb_window_manager_pid" 2>/dev/null || true
    wait "$tb_window_manager_pid" 2>/dev/null || true
    tb_window_manager_pid=
  fi
  if [ -n "${tb_xvfb_pid:-}" ]; then
    kill "$tb_xvfb_pid" 2>/dev/null || true
    wait "$tb_xvfb_pid" 2>/dev/null || true
    tb_xvfb_pid=
  fi
}
