# Sourced after session.sh: starts Orca, reading in Russian, with its speech
# server, both ended with the session. Orca's settings and the server's audio
# stay in $work: the voice, espeak-ng, plays into ALSA's null device. What
# Orca says is in its debug log, $work/orca.debug; orca_said gives it.
export HOME=$work LANGUAGE=ru XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export SPEECHD_ADDRESS=unix_socket:$work/speechd.sock
printf 'pcm.!default { type null }\n' >"$work/.asoundrc"
mkdir "$work/speechd"
cp -r /etc/speech-dispatcher/. "$work/speechd"
printf 'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\nDefaultLanguage "ru"\n' \
    >>"$work/speechd/speechd.conf"
speech-dispatcher --run-single --timeout 0 --config-dir "$work/speechd" --log-dir "$work" \
    --communication-method unix_socket --socket-path "$work/speechd.sock" 2>"$work/speechd.log" &
pids+=($!)
orca --replace --debug-file="$work/orca.debug" 2>"$work/orca.log" &
orca=$!
pids+=("$orca")
# Orca is ready once the registry lists its event listeners.
a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
orca_listens() {
    dbus-send --bus="$a11y_bus" --print-reply --dest=org.a11y.atspi.Registry \
        /org/a11y/atspi/registry org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null |
        grep -q 'Object:StateChanged:Showing'
}
for _ in $(seq 300); do
    orca_listens && break
    sleep 0.1
done
orca_listens || { echo "Orca did not start listening" >&2; exit 1; }

# What Orca said, one utterance a line after the time it was said
# (HH:MM:SS.ffffff). Orca writes its log in blocks, so this ends Orca first,
# giving it time to finish what it is saying.
orca_said() {
    stop "$orca" 20
    sed -n -e "s/^\([0-9:.]*\) - SPEECH OUTPUT: '\(.*\)' *{.*/\1 \2/p" "$work/orca.debug"
}
