// The functions of the Debenu Quick PDF Library that this library uses. Texts are UTF-16, pages and list items count
// from 1, and a returned text or string of bytes lasts until the next call on the same instance.
#pragma once

namespace vemrak::debenu {

using Text = const char16_t*;

// X(name without its prefix "DPL", result, arguments after the instance)
#define VEMRAK_DEBENU_FUNCTIONS(X)                                                             \
    X(ReleaseLibrary, int)                                                                     \
    X(LastErrorCode, int)                                                                      \
    X(StringResultLength, int)                                                                 \
    X(AnsiStringResultLength, int)                                                             \
    X(SelectRenderer, int, int renderer)                                                       \
    X(SetPDFiumFileName, int, Text file)                                                       \
    X(SetDPLRFileName, int, Text file)                                                         \
    X(SetRenderScale, int, double scale)                                                       \
    X(CreateBuffer, char*, int length)                                                         \
    X(AddToBuffer, int, char* buffer, const char* bytes, int length)                           \
    X(ReleaseBuffer, int, char* buffer)                                                        \
    X(LoadFromString, int, const char* buffer, Text password)                                  \
    X(LoadFromFile, int, Text path, Text password)                                             \
    X(SelectedDocument, int)                                                                   \
    X(RemoveDocument, int, int document)                                                       \
    X(PageCount, int)                                                                          \
    X(SelectPage, int, int page)                                                               \
    X(PageWidth, double)                                                                       \
    X(PageHeight, double)                                                                      \
    X(GetPageBox, double, int box, int dimension)                                              \
    X(GetPageText, Text, int options)                                                          \
    X(GetPageImageList, int, int options)                                                      \
    X(GetImageListCount, int, int list)                                                        \
    X(GetImageListItemDblProperty, double, int list, int item, int property)                   \
    X(GetImageListItemIntProperty, int, int list, int item, int property)                      \
    X(SelectImage, int, int image)                                                             \
    X(SaveImageToString, const char*)                                                          \
    X(ReleaseImageList, int, int list)                                                         \
    X(RenderPageToString, const char*, double dpi, int page, int options)                      \
    X(DAOpenFileReadOnly, int, Text path, Text password)                                       \
    X(DACloseFile, int, int file)                                                              \
    X(DAGetPageCount, int, int file)                                                           \
    X(DAFindPage, int, int file, int page)                                                     \
    X(DAGetPageWidth, double, int file, int pageReference)                                     \
    X(DAGetPageHeight, double, int file, int pageReference)                                    \
    X(DAExtractPageText, Text, int file, int pageReference, int options)                       \
    X(DAGetPageImageList, int, int file, int pageReference)                                    \
    X(DAGetImageListCount, int, int file, int list)                                            \
    X(DAGetImageDblProperty, double, int file, int list, int item, int property)               \
    X(DAGetImageIntProperty, int, int file, int list, int item, int property)                  \
    X(DAGetImageDataToString, const char*, int file, int list, int item)                       \
    X(DAReleaseImageList, int, int file, int list)                                             \
    X(DARenderPageToString, const char*, int file, int pageReference, int options, double dpi) \
    X(RenderAsMultipageTIFFToFile, int, double dpi, Text range, int options, Text target)      \
    X(SecurityInfo, int, int item)                                                             \
    X(ExtractPages, int, int firstPage, int pageCount)                                         \
    X(SaveToFile, int, Text target)                                                            \
    X(ExtractFilePages, int, Text source, Text password, Text target, Text range)

}  // namespace vemrak::debenu
