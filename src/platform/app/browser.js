// The browser build's opener of web addresses (browser.cpp): a new tab, with no way back to the
// game's page. 1 opened, 0 the browser blocked it, -1 there is no browser (the game run by node).
mergeInto(LibraryManager.library, {
  roadrot_open_tab: function (address) {
    if (typeof window === 'undefined' || !window.open) return -1;
    var tab = window.open(UTF8ToString(address), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
  },
});
