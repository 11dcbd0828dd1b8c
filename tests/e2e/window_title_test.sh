#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window's title and icon name tell the cost: while metering the amount
# as the read-out shows it ("Sitzungstaxameter – 0000,05 DM"), "Pause"
# while paused, and on the results screen the final total as shown there.
# The old Latin-1 properties say the same with "-" for the dash. Under Wine
# the window has one text, as on Windows, which Wine's X driver writes to
# _NET_WM_NAME and, through the X library's conversion for the locale, to
# WM_NAME and WM_ICON_NAME (COMPOUND_TEXT where it is not Latin-1, which
# xprop reads back with the dash); it sets no _NET_WM_ICON_NAME. The clock
# runs at a quarter of real speed, so that the title and the read-out can be
# read within one second.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clock.sh"
source "$(dirname "$0")/screen.sh"
export LC_ALL=C.UTF-8

# names: the title, once the icon name and both Latin-1 properties agree
# with it (read in one go, again when the title changed in between).
names() {
    local all utf8 icon latin1 latin1_icon want_icon want_latin1 _
    for _ in 1 2 3 4 5; do
        all=$(xprop -id "$WID" -notype _NET_WM_NAME _NET_WM_ICON_NAME WM_NAME WM_ICON_NAME)
        utf8=$(sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p' <<<"$all")
        icon=$(sed -n 's/^_NET_WM_ICON_NAME = "\(.*\)"$/\1/p' <<<"$all")
        latin1=$(sed -n 's/^WM_NAME = "\(.*\)"$/\1/p' <<<"$all")
        latin1_icon=$(sed -n 's/^WM_ICON_NAME = "\(.*\)"$/\1/p' <<<"$all")
        want_icon=$utf8 want_latin1=${utf8/–/-}
        if e2e_wine; then want_icon= want_latin1=$utf8; fi
        if [[ $icon == "$want_icon" && $latin1 == "$want_latin1" && $latin1_icon == "$latin1" ]]; then
            echo "$utf8"
            return 0
        fi
    done
    fail "names disagree: '$utf8', icon '$icon', '$latin1', icon '$latin1_icon'"
}

# expect_title TEXT: the title becomes "Sitzungstaxameter – TEXT".
expect_title() {
    local got deadline=$((SECONDS + 10))
    while got=$(names) && [[ $got != "Sitzungstaxameter – $1" ]]; do
        ((SECONDS < deadline)) || fail "title '$got', expected 'Sitzungstaxameter – $1'"
        sleep 0.2
    done
}

# expect_amount_title: the title names the amount that the read-out shows.
expect_amount_title() {
    local before amount after _
    for _ in 1 2 3 4 5; do
        before=$(names); amount=$(read_screen amount); after=$(names)
        [[ $before == "$after" ]] || continue
        [[ $before == "Sitzungstaxameter – $amount DM" ]] || fail "title '$before' beside the amount $amount"
        return 0
    done
    fail "the title kept changing"
}

start_x
start_clocked_app 09:00:00 0.25
find_window
[[ $(names) == Sitzungstaxameter ]] || fail "title before the meter: $(names)"
begin_meeting 69.50 1
expect_amount "0000,0[1-9]"
expect_amount_title
keys p
expect_title Pause
keys x
expect_amount_title
keys Escape
expect_row 26 46 "ENDSUMME DM"
total=$(read_screen text 26 46 22 | tr -s ' ')
expect_title "$total"
keys Return Escape
wait_exit 20
expect_status 0
expect_quiet
echo "PASS window_title"
