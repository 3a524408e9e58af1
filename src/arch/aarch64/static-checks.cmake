# The preset whose build the static checks read for aarch64's code
# (check-branches).
set(power_static_check_presets arm64)
