// Device operation dialogs arrive here.
