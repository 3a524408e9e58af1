# The preset whose build the static checks read for 32-bit Arm's code
# (check-branches).
set(power_static_check_presets armhf)
