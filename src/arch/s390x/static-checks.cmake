# The preset whose build the static checks read for s390x's code
# (check-branches).
set(power_static_check_presets s390x)
