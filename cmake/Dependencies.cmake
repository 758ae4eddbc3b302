find_package(Threads REQUIRED)
find_package(TIFF REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(Boost REQUIRED COMPONENTS regex)

add_library(vemrak_dependencies INTERFACE)
target_link_libraries(vemrak_dependencies INTERFACE TIFF::TIFF JPEG::JPEG PNG::PNG Boost::regex Threads::Threads)
