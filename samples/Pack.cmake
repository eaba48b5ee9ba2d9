# cmake -DBUNDLETOOL=... -DGAME=samples/game -DPACKAGE=out/package -DSERVER=out/server -P Pack.cmake
file(MAKE_DIRECTORY ${PACKAGE})
execute_process(
  COMMAND ${BUNDLETOOL} pack ${GAME}/src ${PACKAGE} --server-url file://${SERVER}/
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
