// SPDX-License-Identifier: GPL-2.0-or-later
// The JavaScript check of scripts/lint: the page's files (src/platform/web)
// and these tests, with eslint's recommended rules. The page's pre-js files
// share one script scope inside the emscripten output and name each other's
// modules; the host library is emscripten's library format; the tests run
// functions inside the page as well as in node.
import js from '@eslint/js';
import globals from 'globals';

const pageModules = {
  taxameterPage: 'readonly', taxameterScreens: 'readonly', taxameterView: 'readonly',
  taxameterLarge: 'readonly', taxameterReport: 'readonly',
};

export default [
  js.configs.recommended,
  {
    files: ['src/platform/web/*.js'],
    languageOptions: { sourceType: 'script' },
    rules: {
      // A module is declared in its file and named in the others.
      'no-redeclare': ['error', { builtinGlobals: false }],
      // A catch that falls back needs no look at the error.
      'no-unused-vars': ['error', { varsIgnorePattern: '^taxameter', caughtErrors: 'none' }],
    },
  },
  {
    files: ['src/platform/web/page*.js'],
    // Module is emscripten's, which page.js fills in.
    languageOptions: { globals: { ...globals.browser, ...pageModules, Module: 'writable' } },
  },
  {
    files: ['src/platform/web/host_library.js'],
    languageOptions: {
      globals: {
        ...pageModules, mergeInto: 'readonly', LibraryManager: 'readonly', Asyncify: 'readonly',
        UTF8ToString: 'readonly', HEAPU8: 'readonly', HEAP16: 'readonly', HEAP32: 'readonly',
      },
    },
  },
  {
    files: ['src/platform/web/service_worker.js'],
    languageOptions: { globals: globals.serviceworker },
  },
  {
    files: ['tests/web/**/*.mjs'],
    languageOptions: {
      sourceType: 'module',
      // Keyboard is Chromium's; canvas and terminal are the page's elements
      // by their ids.
      globals: {
        ...globals.node, ...globals.browser, ...pageModules,
        Keyboard: 'readonly', canvas: 'readonly', terminal: 'readonly',
      },
    },
  },
];
