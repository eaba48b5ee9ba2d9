# cmake -DBUNDLETOOL=... -DGAME=samples/game -DEFFECTS=samples/effects -DSTAGE=out/game-src -DPACKAGE=out/package
#       -DSERVER=out/server -P Pack.cmake
# The game's sources are staged with the effect scripts of samples/effects as its Lua modules "Effects.<name>".
file(REMOVE_RECURSE ${STAGE})
file(COPY ${GAME}/src/ DESTINATION ${STAGE})
file(GLOB effect_scripts ${EFFECTS}/*.lua)
foreach(f ${effect_scripts})
  get_filename_component(stem ${f} NAME_WE)
  configure_file(${f} ${STAGE}/Lua/Effects/${stem}.lua.bytes COPYONLY)
endforeach()
file(MAKE_DIRECTORY ${PACKAGE})
execute_process(
  COMMAND ${BUNDLETOOL} pack ${STAGE} ${PACKAGE} --server-url file://${SERVER}/
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bundletool failed (${rc})")
endif()
file(COPY ${GAME}/FirstScene.json ${GAME}/settings.json DESTINATION ${PACKAGE})
# The server offers the resource version and the two bundles the launcher downloads.
file(REMOVE_RECURSE ${SERVER})
file(MAKE_DIRECTORY ${SERVER})
foreach(f res_version.bytes assetsmap_bytesassetsmap_bytes.assetbundle lualua.assetbundle)
  file(COPY ${PACKAGE}/AssetBundles/${f} DESTINATION ${SERVER})
endforeach()
