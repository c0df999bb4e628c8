# A network share on the loopback address for bench/compare, sourced: sshd
# on a free port of 127.0.0.1 with a throw-away host key, a throw-away user
# key and an AuthorizedKeysFile of its own, and its export folder mounted
# through sshfs. Every file system call on the mount is a round trip through
# ssh, as on a NAS.
#   share_open DIR    makes DIR/export (the server's side, local) and
#                     DIR/mount (the same folder over sshfs); returns 1 with
#                     the reason in share_missing where it cannot
#   share_close       unmounts, stops that sshd and removes DIR

share_open() {
  share_dir=$1
  share_missing=""
  share_sshd_pid=""
  share_made_privsep=""
  if [ "$(id -u)" != 0 ]; then
    share_missing="starting sshd and mounting through FUSE need root"
    return 1
  fi
  local tool
  for tool in sshfs /usr/sbin/sshd ssh-keygen fusermount3; do
    if ! command -v "$tool" >/dev/null; then
      share_missing="$tool is missing (packages sshfs and openssh-server)"
      return 1
    fi
  done
  if [ ! -c /dev/fuse ]; then
    share_missing="there is no /dev/fuse"
    return 1
  fi
  mkdir -p "$share_dir/export" "$share_dir/mount"
  ssh-keygen -q -t ed25519 -N '' -f "$share_dir/host_key"
  ssh-keygen -q -t ed25519 -N '' -f "$share_dir/user_key"
  cp "$share_dir/user_key.pub" "$share_dir/authorized_keys"
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cat >"$share_dir/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $share_dir/host_key
AuthorizedKeysFile $share_dir/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PidFile $share_dir/sshd.pid
Subsystem sftp internal-sftp
CONFIG
  # sshd wants its privilege separation folder, which a system without a
  # running sshd may lack.
  if [ ! -d /run/sshd ]; then
    mkdir -p /run/sshd
    share_made_privsep=1
  fi
  # Listening once it returns.
  if ! /usr/sbin/sshd -f "$share_dir/sshd_config" -E "$share_dir/sshd.log"; then
    share_missing="sshd did not start: $(tail -n 1 "$share_dir/sshd.log")"
    return 1
  fi
  share_sshd_pid=$(cat "$share_dir/sshd.pid")
  if ! sshfs -p "$port" \
    -o IdentityFile="$share_dir/user_key",IdentitiesOnly=yes,BatchMode=yes \
    -o StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,LogLevel=ERROR \
    "root@127.0.0.1:$share_dir/export" "$share_dir/mount"; then
    share_missing="sshfs could not mount the share"
    return 1
  fi
}

share_close() {
  [ -n "${share_dir:-}" ] || return 0
  if mountpoint -q "$share_dir/mount"; then fusermount3 -u "$share_dir/mount"; fi
  if [ -n "$share_sshd_pid" ]; then kill "$share_sshd_pid" 2>/dev/null || true; fi
  if [ -n "$share_made_privsep" ]; then rmdir /run/sshd 2>/dev/null || true; fi
  rm -rf "$share_dir"
  share_dir=""
}
