# SOURCE_DATE_EPOCH, read at every configure, is the PE time stamp and the signing time. A folder
# configured with it and then without it (a plain reconfigure, or the one a build starts by itself in a
# shell without it) builds an exe other than the one checked before, so the configure says so.
set(SOURCE_DATE_EPOCH_CONFIGURED "${SOURCE_DATE_EPOCH_CONFIGURED}" CACHE INTERNAL
  "SOURCE_DATE_EPOCH of this folder's last configure that had it")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SOURCE_DATE_EPOCH_CONFIGURED "$ENV{SOURCE_DATE_EPOCH}" CACHE INTERNAL "")
elseif(NOT SOURCE_DATE_EPOCH_CONFIGURED STREQUAL "")
  message(WARNING "SOURCE_DATE_EPOCH is not set, but this build folder was configured with "
    "SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH_CONFIGURED}: the next build stamps, and signs, the exe with the "
    "build's time, and it is no longer the exe built before. Keep it exported for the whole release "
    "(export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH_CONFIGURED}) and configure again; to leave it for good, "
    "configure with -USOURCE_DATE_EPOCH_CONFIGURED")
endif()
