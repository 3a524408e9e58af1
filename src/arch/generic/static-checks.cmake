# The preset whose build the static checks read for the code of every
# other architecture (check-branches).
set(power_static_check_presets mipsel)
